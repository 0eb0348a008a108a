#include "pages/grava_parametros.h"

#include "core/parametros_dataset.h"
#include "shell/page_host.h"
#include "shell/prompter.h"

// Opens the dataset and puts its current record into editing before setting the named fields, then
// posts them all in one write.
void gravaParametros(PageHost& host, std::initializer_list<std::pair<const char*, QString>> campos) {
    ParametrosDataset& cds = host.cds();
    cds.open();
    cds.edit();
    for (const auto& [nome, valor] : campos) cds.setField(QLatin1String(nome), valor);
    QString erro;
    if (!cds.post(&erro)) host.prompter().showMessage(erro);
}
