/*
 * Runs the operational status query in either layout. A left-column button clears any validated
 * code, asks the host for the activation code and shows the page. It then reads the code the
 * prompt left in CodigoValidado and runs the SAT or MFE request. The response callback either
 * shows a known code's message and clears CodigoValidado, or, on 10000, fills the memo with the
 * listing parsed from the shared Retorno.
 */
#include "operations/pagina_status.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "core/codigo_ativacao.h"
#include "core/resposta.h"
#include "core/status_listing.h"
#include "core/tabela_resultados.h"
#include "device/device_request.h"
#include "shell/call_sequence.h"
#include "shell/default_button.h"
#include "shell/fixed_pitch_memo.h"
#include "shell/labelled_edit.h"
#include "shell/page_host.h"
#include "shell/prompter.h"
#include "shell/shared_state.h"

namespace {

// Both layouts answer with the same codes.
const TabelaResultados kResultados{
    {"10001", "Código de Ativação inválido"},
    {"10099", "Erro desconhecido"},
};

}  // namespace

PaginaStatus::PaginaStatus(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabStatus"), QStringLiteral("Panel10"),
                    QStringLiteral("STATUS OPERACIONAL"), parent) {
    EdtCodAtiv4 = LabelledEdit::codigo(QStringLiteral("EdtCodAtiv4"),
                                       QStringLiteral("Digite o Código de Ativação do S@T:"), this);
    // The code field and the Solicitar Status button stay hidden, because the code comes from the
    // prompt rather than from typing.
    EdtCodAtiv4->setVisible(false);
    BtnStatus = new QPushButton(QStringLiteral("Solicitar Status"), this);
    BtnStatus->setObjectName(QStringLiteral("BtnStatus"));
    BtnStatus->hide();
    tornaBotaoPadrao(this, BtnStatus);
    connect(BtnStatus, &QPushButton::clicked, this, &PaginaStatus::BtnStatusClick);
    MemoStatus = new FixedPitchMemo(QStringLiteral("MemoStatus"), this);

    body()->addWidget(EdtCodAtiv4->box());
    body()->addWidget(BtnStatus);
    body()->addWidget(MemoStatus, 1);
}

// Any button name other than BitBtnStatusMFE runs the SAT layout.
void PaginaStatus::botaoEsquerdo(const QString& botao) {
    if (botao == QLatin1String("BitBtnStatusMFE"))
        BitBtnStatusMFEClick();
    else
        BitBtnStatusClick();
}

std::optional<QString> PaginaStatus::codigoDoPrompt() {
    // The edit is filled from CodigoValidado and read back, so the code is trimmed and
    // length-checked. A short code shows msgNovoCodigoCurto, and nothing is sent.
    EdtCodAtiv4->setText(host().state().CodigoValidado);
    const QString codigo = trimCode(EdtCodAtiv4->text());
    if (codigoCurto(codigo)) {
        host().prompter().showMessage(msgNovoCodigoCurto());
        return std::nullopt;
    }
    return codigo;
}

void PaginaStatus::mostraLinhas(const QStringList& linhas) {
    MemoStatus->setPlainText(linhas.join(QLatin1Char('\n')));
}

void PaginaStatus::BitBtnStatusClick() {
    // Clearing first keeps a code from an earlier query from being reused if the prompt is
    // declined.
    host().state().CodigoValidado.clear();
    MemoStatus->clear();
    host().mostrastatus(QString());
    titleBar()->setText(QStringLiteral("STATUS OPERACIONAL"));
    const bool confirmado = host().pedeCodigoAtivacao().has_value();
    // The page is shown whether or not the prompt was confirmed; the query runs only if it was.
    host().showPage(PagStatus);
    if (confirmado) BtnStatusClick();
}

void PaginaStatus::BtnStatusClick() {
    const auto codigo = codigoDoPrompt();
    if (!codigo) return;
    CallOptions options;
    // The SAT layout turns off the access check, while the MFE layout below keeps the default
    // options.
    options.checkAccess = false;
    host().calls().run(mfe::consultarStatusOperacional(*codigo), options, [this](const Resposta& resposta) {
        // When kResultados gives a message (for example 10001, invalid code), the message is shown
        // and CodigoValidado is cleared, so the next query prompts again. A code it does not name,
        // other than 10000, leaves the memo as it was.
        if (const auto msg = kResultados.mensagem(resposta, host().state().MsgFalhaComunicacao)) {
            host().prompter().showMessage(*msg);
            host().state().CodigoValidado.clear();
        } else if (resposta.codigoIgual("10000")) {
            mostraLinhas(listaStatusSAT(host().state().Retorno));
        }
    });
}

void PaginaStatus::BitBtnStatusMFEClick() {
    host().state().CodigoValidado.clear();
    MemoStatus->clear();
    // The memo stays hidden while the page works, whichever way it ends.
    MemoStatus->hide();
    // The guard shows the memo again on every return below, the early ones included.
    const auto mostraMemo = qScopeGuard([this] { MemoStatus->show(); });
    host().mostrastatus(QString());
    titleBar()->setText(QStringLiteral("STATUS OPERACIONAL MFE"));
    const bool confirmado = host().pedeCodigoAtivacao().has_value();
    host().showPage(PagStatus);
    if (!confirmado) return;
    const auto codigo = codigoDoPrompt();
    if (!codigo) return;
    host().calls().run(mfe::consultarStatusOperacionalMFE(*codigo), {}, [this](const Resposta& resposta) {
        // Emptied before the answer is judged: an error leaves a single blank line.
        mostraLinhas({QStringLiteral(" ")});
        if (const auto msg = kResultados.mensagem(resposta, host().state().MsgFalhaComunicacao)) {
            host().prompter().showMessage(*msg);
            host().state().CodigoValidado.clear();
        } else if (resposta.codigoIgual("10000")) {
            mostraLinhas(listaStatusMFE(host().state().Retorno));
        }
    });
}
