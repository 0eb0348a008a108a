/*
 * Builds the status page: a hidden code field and request button above a fixed-pitch memo. Each
 * left-side entry clears the kept code and the memo, sets the title, asks for the activation code
 * and, when the prompt is confirmed, checks it through entradaDoPrompt and sends the status query
 * in the SAT or the MFE layout. mostra reads the answer in the layout it was asked for, puts the
 * masked lines in the memo, forgets the code when the device refused it and shows the outcome. The
 * SAT query goes with the access check turned off; the MFE query uses the default call options.
 */
#include "pages/pagina_status.h"

using consulta_status::Leiaute;

#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "core/mascara_segredos.h"
#include "core/resposta.h"
#include "operations/consulta_status.h"
#include "shell/call_sequence.h"
#include "shell/default_button.h"
#include "shell/desfecho_na_pagina.h"
#include "shell/fixed_pitch_memo.h"
#include "shell/labelled_edit.h"
#include "shell/page_host.h"
#include "shell/prompter.h"

PaginaStatus::PaginaStatus(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabStatus"), QStringLiteral("Panel10"),
                    QStringLiteral("STATUS OPERACIONAL"), parent) {
    EdtCodAtiv4 = LabelledEdit::codigo(QStringLiteral("EdtCodAtiv4"),
                                       QStringLiteral("Digite o Código de Ativação do S@T:"), this);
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

// Only "BitBtnStatusMFE" selects the MFE layout; any other button name runs the SAT one.
void PaginaStatus::botaoEsquerdo(const QString& botao) {
    if (botao == QLatin1String("BitBtnStatusMFE"))
        BitBtnStatusMFEClick();
    else
        BitBtnStatusClick();
}

std::optional<consulta_status::Entrada> PaginaStatus::entradaDoPrompt() {
    EdtCodAtiv4->setText(m_codigo);  // shown, never read back: the code is the one the prompt gave
    const consulta_status::Entrada entrada{m_codigo};
    // A refused code shows only the refusal's message; the caller then returns with nothing sent.
    if (const auto recusa = consulta_status::valida(entrada)) {
        host().prompter().showMessage(recusa->mensagem);
        return std::nullopt;
    }
    return entrada;
}

void PaginaStatus::mostra(Leiaute leiaute, const Resposta& resposta) {
    const QString falha = host().msgFalhaComunicacao();
    const Desfecho d = leiaute == Leiaute::SAT ? consulta_status::sat::le(resposta, falha)
                                               : consulta_status::mfe::le(resposta, falha);
    // The lines are joined with newlines and masked as one text before display; a reading with no
    // lines leaves the memo as the entry point cleared it.
    if (d.linhas) MemoStatus->setPlainText(mascara::texto(d.linhas->join(QLatin1Char('\n'))));
    // Clearing the code here means a later BtnStatusClick checks an empty code instead of the
    // refused one.
    if (d.esqueceCodigo) m_codigo.clear();
    mostraDesfecho(host(), d);
}

void PaginaStatus::BitBtnStatusClick() {
    m_codigo.clear();
    MemoStatus->clear();
    host().mostrastatus(QString());
    titleBar()->setText(QStringLiteral("STATUS OPERACIONAL"));
    const std::optional<QString> codigo = host().pedeCodigoAtivacao();
    m_codigo = codigo.value_or(QString());
    const bool confirmado = codigo.has_value();
    mostraPagina();
    // BtnStatusClick runs only on a confirmed prompt; a cancelled one leaves the page shown with
    // an empty memo.
    if (confirmado) BtnStatusClick();
}

void PaginaStatus::BtnStatusClick() {
    const auto entrada = entradaDoPrompt();
    if (!entrada) return;
    CallOptions options;
    options.checkAccess = false;
    // The layout is fixed in each callback, so the answer is read as SAT here and as MFE in
    // BitBtnStatusMFEClick.
    host().calls().run(consulta_status::sat::pedido(*entrada), options,
                       [this](const Resposta& resposta) { mostra(Leiaute::SAT, resposta); });
}

void PaginaStatus::BitBtnStatusMFEClick() {
    m_codigo.clear();
    MemoStatus->clear();
    // The memo stays hidden while the page works, whichever way it ends.
    MemoStatus->hide();
    const auto mostraMemo = qScopeGuard([this] { MemoStatus->show(); });
    host().mostrastatus(QString());
    titleBar()->setText(QStringLiteral("STATUS OPERACIONAL MFE"));
    const std::optional<QString> prompt = host().pedeCodigoAtivacao();
    m_codigo = prompt.value_or(QString());
    const bool confirmado = prompt.has_value();
    mostraPagina();
    // A cancelled prompt returns here; the scope guard still shows the memo, with nothing sent.
    if (!confirmado) return;
    const auto entrada = entradaDoPrompt();
    // A code refused by the operation also returns with nothing sent, after its message.
    if (!entrada) return;
    host().calls().run(consulta_status::mfe::pedido(*entrada), {},
                       [this](const Resposta& resposta) { mostra(Leiaute::MFE, resposta); });
}
