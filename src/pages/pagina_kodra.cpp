/*
 * Builds the main page: a status line saying whether the device is in operation, a button that
 * queries the device, a diagnostic-report button with its progress bar, four access labels and a
 * bottom strip with a company label and the library version. BtnPrincipalClick sends the device
 * query through the host's call runner and, in its callback, shows the green or red status, emits
 * corDosBotoes with the same colour and shows the reading's messages. BtnRelatorioClick asks for
 * the activation code, runs the report's calls one after another while moving the bar, then saves
 * the report and opens the saved file. The access labels follow the host's acessoMudou event and
 * are read from host().situacaoAcesso().
 */
#include "pages/pagina_kodra.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/resposta.h"
#include "operations/ambiente_relatorio.h"
#include "operations/consulta_mfe.h"
#include "operations/relatorio.h"
#include "shell/arquivos_usuario.h"
#include "shell/call_sequence.h"
#include "shell/desfecho_na_pagina.h"
#include "shell/page_host.h"
#include "shell/prompter.h"
#include "shell/situacao_acesso.h"

namespace {

// Each access label starts hidden and named; mostraAcesso later decides from the host's access
// state whether it shows.
QLabel* statusLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

// The style sheet is replaced on every call, so a label that was red turns blue when its rotulo is
// no longer flagged red; visibility comes from the rotulo too, so a label can be hidden again.
void mostraRotulo(QLabel* label, const SituacaoAcesso::Rotulo& rotulo) {
    label->setText(rotulo.texto);
    label->setStyleSheet(rotulo.vermelho ? QStringLiteral("color: red;") : QStringLiteral("color: blue;"));
    label->setVisible(rotulo.visivel);
}

}  // namespace

PaginaKodra::PaginaKodra(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabKodra"), QStringLiteral("Panel7"), QStringLiteral("MFE KODRA"),
                    parent) {
    // The type selector in the style sheet names this class, so the silver background is painted
    // on the page itself, with WA_StyledBackground letting the style sheet paint it, while the
    // child widgets keep their own backgrounds.
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("PaginaKodra { background: silver; }"));
    setAttribute(Qt::WA_StyledBackground, true);

    auto* status = new QLabel(QStringLiteral("Status:"), this);
    lbloperante = new QLabel(this);
    lbloperante->setObjectName(QStringLiteral("lbloperante"));
    QFont bold = lbloperante->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    lbloperante->setFont(bold);
    // The bold status text stays hidden until the first device query has an answer to show.
    lbloperante->hide();
    BitBtn6 = new QPushButton(QStringLiteral("Consultar MFE"), this);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    connect(BitBtn6, &QPushButton::clicked, this, &PaginaKodra::BtnPrincipalClick);
    BtnRelatorio = new QPushButton(QStringLiteral("Relatório de Diagnóstico"), this);
    BtnRelatorio->setObjectName(QStringLiteral("BtnRelatorio"));
    connect(BtnRelatorio, &QPushButton::clicked, this, &PaginaKodra::BtnRelatorioClick);
    ProgressoRelatorio = new QProgressBar(this);
    ProgressoRelatorio->setObjectName(QStringLiteral("ProgressoRelatorio"));
    // The bar stays hidden until a report starts; BtnRelatorioClick hides it again when gera
    // returns, interrupted or not.
    ProgressoRelatorio->hide();

    LblDllMfe = statusLabel("LblDllMfe", this);
    LblDllIntegrador = statusLabel("LblDllIntegrador", this);
    LblErroDll = statusLabel("LblErroDll", this);
    LblXmlIntegrador = statusLabel("LblXmlIntegrador", this);

    Panel13 = new QWidget(this);
    Panel13->setObjectName(QStringLiteral("Panel13"));
    lblEmpresa = new QLabel(Panel13);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    lblVersaoDLL = new QLabel(QStringLiteral("Versão da DLL:"), Panel13);
    lblVersaoDLL->setObjectName(QStringLiteral("lblVersaoDLL"));
    lblVersaoDLL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bottom = new QHBoxLayout(Panel13);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(lblEmpresa);
    // The stretch pushes the version label to the right edge of the strip, away from the company
    // label.
    bottom->addStretch(1);
    bottom->addWidget(lblVersaoDLL);

    body()->addWidget(status);
    body()->addWidget(lbloperante);
    body()->addSpacing(12);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn6);
    botoes->addWidget(BtnRelatorio);
    botoes->addWidget(ProgressoRelatorio, 1);
    botoes->addStretch(0);
    body()->addLayout(botoes);
    // This stretch sits between the buttons and the access labels, so the labels and Panel13 stay
    // at the bottom of the page.
    body()->addStretch(1);
    for (QLabel* label : {LblDllMfe, LblDllIntegrador, LblErroDll, LblXmlIntegrador})
        body()->addWidget(label);
    body()->addWidget(Panel13);

    // Connected in the constructor, so the access labels update whenever the host's access
    // changes, even while the page is not shown.
    connect(&host.events(), &HostEvents::acessoMudou, this, &PaginaKodra::mostraAcesso);
}

void PaginaKodra::aoCriarJanela() {
    lblEmpresa->setText(QStringLiteral("Kodra Informática"));
}

// Every left-side button of this page runs the device query, whichever button name is passed.
void PaginaKodra::botaoEsquerdo(const QString&) {
    BtnPrincipalClick();
}

void PaginaKodra::mostraAcesso() {
    const SituacaoAcesso& s = host().situacaoAcesso();
    mostraRotulo(LblDllMfe, s.dllMfe);
    mostraRotulo(LblDllIntegrador, s.dllIntegrador);
    mostraRotulo(LblErroDll, s.erroDll);
    mostraRotulo(LblXmlIntegrador, s.xmlIntegrador);
    // The host's version text replaces the "Versão da DLL:" caption set in the constructor.
    lblVersaoDLL->setText(s.versaoDll);
}

void PaginaKodra::mostraSituacao(bool emOperacao) {
    const QString color = emOperacao ? QStringLiteral("green") : QStringLiteral("red");
    lbloperante->setText(emOperacao ? QStringLiteral("MFE em operação") : QStringLiteral("MFE inoperante"));
    lbloperante->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    // Listeners of corDosBotoes get the same colour string as the label: "green" when the device
    // is in operation, "red" otherwise.
    emit corDosBotoes(color);
}

void PaginaKodra::BtnPrincipalClick() {
    // The page is made visible before the query starts and made visible again once run returns.
    mostraPagina();
    // consulta_mfe::le turns the answer, with the host's communication-failure text for a failed
    // call, into the in-operation flag and the messages to show.
    host().calls().run(consulta_mfe::pedido(), {}, [this](const Resposta& resposta) {
        const consulta_mfe::Desfecho r = consulta_mfe::le(resposta, host().msgFalhaComunicacao());
        // The status label appears only once an answer has arrived, and stays shown afterwards.
        lbloperante->show();
        mostraSituacao(r.emOperacao);
        mostraMensagens(host(), r.mensagens);
    });
    mostraPagina();
}

void PaginaKodra::BtnRelatorioClick() {
    // One report at a time, and none while another operation's call is running.
    if (!BtnRelatorio->isEnabled() || host().calls().emCurso()) return;
    const std::optional<QString> codigo = host().pedeCodigoAtivacao();
    // Cancelling the code prompt returns before anything changes: the button stays enabled and the
    // bar hidden.
    if (!codigo) return;
    // The environment is taken once, with the current time; the same a.agora later dates the saved
    // file.
    const relatorio::Ambiente a =
        relatorio::ambiente(host().acesso(), host().programFolder(), QDateTime::currentDateTime());

    // The button is disabled before gera runs, so the check at the top of this method turns away a
    // click that comes in during the report; it is enabled again as soon as gera returns.
    BtnRelatorio->setEnabled(false);
    ProgressoRelatorio->show();
    // Each call takes the window's road (the device thread; the window keeps answering). After the
    // access check has refused once (and said why), the other steps are not tried again.
    CallOptions opcoes;
    opcoes.MostraMSefaz = false;  // the report shows the tax authority's message with the answer
    const Chamada chamada = host().calls().chamada(opcoes);
    // The bar's range is the step count and its value the steps already finished: step 3 of 8 sets
    // the range 0..8, the value 2 and the text "description (3/8)".
    const auto progresso = [this](int passo, int total, const QString& descricao) {
        ProgressoRelatorio->setRange(0, total);
        ProgressoRelatorio->setValue(passo - 1);
        ProgressoRelatorio->setFormat(descricao + QStringLiteral(" (%1/%2)").arg(passo).arg(total));
    };
    // Closing the window stops the report after the call in progress; nothing is saved then.
    const auto parar = [this] { return host().calls().fechando(); };
    // gera gets the environment, the code, the call channel and both callbacks, and returns the
    // report once it is finished or stopped.
    const relatorio::Relatorio r = relatorio::gera(a, *codigo, chamada, progresso, parar);
    ProgressoRelatorio->hide();
    BtnRelatorio->setEnabled(true);
    // An interrupted report is neither saved nor announced; the bar is already hidden and the
    // button enabled.
    if (r.interrompido) return;

    QString erro;
    // grava returns the saved file's path, or nothing with the reason written into erro, which the
    // message below appends.
    const std::optional<QString> path = relatorio::grava(r, relatorio::pastaPadrao(), a.agora, &erro);
    if (!path) {
        host().prompter().showMessage(QStringLiteral("O relatório não pôde ser gravado.\n\r") + erro);
        return;
    }
    host().mostrastatus(QStringLiteral("Relatório gravado em ") + *path);
    // After the path is shown in the status line, the saved report is opened through OpenURL with
    // that path.
    OpenURL(host().prompter(), *path);
}
