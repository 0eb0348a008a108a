/*
 * Trims the edit's code. When codigoCurto holds, it shows msgCodigoCurto and empties the edit.
 * Otherwise it builds the request from the code, runs it through the host's calls, and shows
 * whatever message codigoEMensagem draws from the response.
 */
#include "shell/operacao_com_codigo.h"

#include <QLineEdit>

#include "core/codigo_ativacao.h"
#include "core/resposta.h"
#include "shell/call_sequence.h"
#include "shell/page_host.h"
#include "shell/prompter.h"

void executaComCodigo(PageHost& host, QLineEdit* edit, DeviceRequest (*pedido)(const QString& codigo)) {
    const QString codigo = trimCode(edit->text());
    if (codigoCurto(codigo)) {
        host.prompter().showMessage(msgCodigoCurto());
        edit->clear();
        return;
    }
    const bool chamou = host.calls().run(pedido(codigo), {}, [&host](const Resposta& resposta) {
        if (const auto mensagem = codigoEMensagem(resposta)) host.prompter().showMessage(*mensagem);
    });
    if (chamou) edit->clear();
}
