// The status page in both layouts, then the log page whole and reduced to its SuperLog block.
#include <QLineEdit>
#include <QPushButton>

#include "screenshot_prompter.h"
#include "shell/fativacao.h"
#include "shell/fvalida.h"
#include "shot_registry.h"

namespace {

// Opens a page from the left column, typing the activation code at the prompt.
void abre(ShotContext& c, const char* botao) {
    c.prompter.queueDialog([](QDialog& d) {
        auto& prompt = static_cast<TFValida&>(d);
        prompt.EdtCodigo->setText(QStringLiteral("12345678"));
        prompt.BtnTrocarCod->click();
    });
    c.window.findChild<QPushButton*>(QLatin1String(botao))->click();
    c.settle();
}

}  // namespace

static RegisterShot status{50, "status", [](ShotContext& c) {
                               abre(c, "BitBtnStatus");
                               c.save(QStringLiteral("05-status-") + c.mode);
                               abre(c, "BitBtnStatusMFE");
                               c.save(QStringLiteral("05-status-mfe-") + c.mode);
                           }};

static RegisterShot logs{60, "log", [](ShotContext& c) {
                             abre(c, "BitLogs");
                             c.save(QStringLiteral("06-log-") + c.mode);
                             abre(c, "BitSuperLog");
                             c.save(QStringLiteral("06-superlog-") + c.mode);
                         }};
