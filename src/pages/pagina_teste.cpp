/*
 * Builds the test page: an administrator-only group for sale, cancellation and folder sending, a
 * no-wrap memo for the device's readings, the two end-to-end test buttons, a button that opens the
 * saved CFe, and a session query with its six-digit field. Each action asks for the activation
 * code, checks its input through its operation's functions, runs the request with
 * kSemAcessoNemSefaz and hands the reading to mostra. mostra appends the reading's lines, deletes
 * or writes the CFe XML in the program folder, shows the messages and the SEFAZ window when the
 * reading asks for them, and enables BtnNaveg only after a written CFe that the reading allows.
 * The folder send runs its files one after another through a progress panel created on first use.
 */
#include "pages/pagina_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/arquivo_cfe.h"
#include "core/assinatura_arquivo.h"
#include "core/conteudo_resposta.h"
#include "core/resposta.h"
#include "core/user_file.h"
#include "operations/cancelamento.h"
#include "operations/consulta_sessao.h"
#include "operations/envio_pasta.h"
#include "operations/envio_venda.h"
#include "operations/teste_fim_a_fim.h"
#include "pages/botao_nomeado.h"
#include "pages/envio_pasta.h"
#include "pages/ffimafim.h"
#include "pages/grupo_vendas.h"
#include "shell/arquivos_usuario.h"
#include "shell/call_sequence.h"
#include "shell/desfecho_na_pagina.h"
#include "shell/fixed_pitch_memo.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/page_host.h"
#include "shell/prompter.h"
#include "shell/radio_group.h"
#include "shell/recusa_na_pagina.h"

namespace {

// The sales, the cancellation, the session query and the tests choose between the library and the
// Integrador folders by the library in use alone, and show no SEFAZ window after their reading.
const CallOptions kSemAcessoNemSefaz{false, false, false};

// The refusals of this page name no field of its own: the message alone.
template <typename Campo>
void mostraRecusa(PageHost& host, const Recusa<Campo>& recusa) {
    // The chooser returns nullptr for every field, so the refusal's message is shown with no
    // widget to point at.
    mostraRecusa(host, recusa, [](Campo) -> QWidget* { return nullptr; });
}

}  // namespace

PaginaTeste::PaginaTeste(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabTeste"), QStringLiteral("Panel4"), QString(), parent) {
    Vendas = new GrupoVendas(this);
    body()->addWidget(Vendas);

    MemoCFe = new FixedPitchMemo(QStringLiteral("MemoCFe"), this);
    MemoCFe->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoCFe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoCFe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    body()->addWidget(MemoCFe);
    body()->addStretch(1);

    BtnTesteAtivacao = botaoNomeado(this, "BtnTesteAtivacao", QStringLiteral("FimAFim Ativação"));
    BtnTesteProducao = botaoNomeado(this, "BtnTesteProducao", QStringLiteral("FimAFim Produção"));
    BtnNaveg = botaoNomeado(this, "BtnNaveg", QStringLiteral("Abrir no Navegador"));
    // BtnNaveg starts disabled; mostra and the folder send enable it only after a CFe file has
    // been written.
    BtnNaveg->setEnabled(false);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The six-character cap and the digit-only validator together accept "123456" but not
    // "1234567" or "12a".
    Edit1->setMaxLength(6);
    Edit1->setFixedWidth(70);
    Edit1->setAlignment(Qt::AlignCenter);
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), Edit1));
    BitBtn7 = botaoNomeado(this, "BitBtn7", QStringLiteral("Consulta Sessão"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BtnTesteAtivacao);
    bottom->addWidget(BtnTesteProducao);
    bottom->addStretch(1);
    bottom->addWidget(BtnNaveg);
    bottom->addSpacing(12);
    bottom->addWidget(new QLabel(QStringLiteral("Sessão:"), this));
    bottom->addWidget(Edit1);
    bottom->addWidget(BitBtn7);
    body()->addLayout(bottom);

    // The end-to-end dialog is built once and reused; testeFimAFim sets its fields for the chosen
    // environment before each showing.
    FFimAFim = new TFFimAFim(host.cds(), host.prompter(), this);
    // The folder-sending panel is created only on the first folder send.
    PainelEnvio = nullptr;

    // Each change of the host's session number is written into the session field, so it shows the
    // number of the latest call.
    connect(&host.events(), &HostEvents::numSessaoMudou, Edit1, &QLineEdit::setText);
    connect(BtnTesteAtivacao, &QPushButton::clicked, this, &PaginaTeste::BtnTesteAtivacaoClick);
    connect(BtnTesteProducao, &QPushButton::clicked, this, &PaginaTeste::BtnTesteProducaoClick);
    connect(BtnNaveg, &QPushButton::clicked, this, &PaginaTeste::BtnNavegClick);
    // The group's BitBtn10 is the sale button and runs BitBtn6Click.
    connect(Vendas->BitBtn10, &QPushButton::clicked, this, &PaginaTeste::BitBtn6Click);
    connect(Vendas->BitBtn8, &QPushButton::clicked, this, &PaginaTeste::BitBtn8Click);
    connect(BitBtn7, &QPushButton::clicked, this, &PaginaTeste::BitBtn7Click);
    connect(Vendas->Button1, &QPushButton::clicked, this, &PaginaTeste::Button1Click);
    connect(Vendas->BtnDir, &QPushButton::clicked, this, &PaginaTeste::BtnDirClick);
    connect(Vendas->BtnEnviaDir, &QPushButton::clicked, this, &PaginaTeste::BtnEnviaDirClick);
}

PaginaTeste::~PaginaTeste() = default;

void PaginaTeste::aoCriarJanela() {
    // A page built after some calls shows the last one's session number, as if it had been there.
    Edit1->setText(host().numSessao());
    setAdministrador(host().linhaDeComando().administrador);
}

void PaginaTeste::setAdministrador(bool administrador) {
    Vendas->setVisible(administrador);
    // Without the sales group the memo takes the freed space: 305 pixels high instead of 220.
    MemoCFe->setFixedHeight(administrador ? 220 : 305);
}

// Every left-side button resets the title, the memo, the browser button and the status line, then
// shows the page.
void PaginaTeste::botaoEsquerdo(const QString&) {
    titleBar()->clear();
    MemoCFe->clear();
    BtnNaveg->setEnabled(false);
    host().mostrastatus(QString());
    mostraPagina();
}

void PaginaTeste::linha(const QString& text) {
    // The folder send writes its running text through linha, one line at a time.
    MemoCFe->appendLines({text});
}

bool PaginaTeste::gravaCFe(const QByteArray& bytes) {
    QString error;
    // On a failed write the message names the CFe path and the error text, and false tells the
    // caller the file is not there to open.
    if (gravaCFeXml(host().programFolder(), bytes, &error)) return true;
    host().prompter().showMessage(QStringLiteral("Erro ao gravar o arquivo: ") +
                                  caminhoCFeXml(host().programFolder()) + QStringLiteral("\n\r") + error);
    return false;
}

void PaginaTeste::mostra(const DesfechoCFe& d, const Resposta& resposta) {
    // Lines are appended, not replaced: each action clears the memo itself before sending.
    if (d.linhas) MemoCFe->appendLines(*d.linhas);
    if (d.apagaCFe) apagaCFeXml(host().programFolder());
    mostraMensagens(host(), d.mensagens);
    if (d.MostraMSefaz) host().calls().MostraMSefaz(resposta);
    // An undecodable content disables the browser button and shows the host's message for it.
    if (d.naoDecodificado) {
        BtnNaveg->setEnabled(false);
        host().prompter().showMessage(msgConteudoNaoDecodificado());
    }
    // The CFe is written whenever the reading has one, since gravaCFe runs before
    // habilitaNavegador is checked; the button is enabled only when the write worked and the
    // reading allows the browser.
    if (d.cfe && gravaCFe(*d.cfe) && d.habilitaNavegador) BtnNaveg->setEnabled(true);
}

// ---- end-to-end tests ----

void PaginaTeste::BtnTesteAtivacaoClick() {
    testeFimAFim(false);
}

void PaginaTeste::BtnTesteProducaoClick() {
    testeFimAFim(true);
}

void PaginaTeste::testeFimAFim(bool producao) {
    MemoCFe->clear();
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    // The code is checked before the dialog, so a refused code never opens it.
    if (const auto recusa = teste_fim_a_fim::validaCodigo(*codigo)) return mostraRecusa(host(), *recusa);
    titleBar()->setText(teste_fim_a_fim::titulo(producao));
    FFimAFim->setCamposProducao(producao);
    host().prompter().execDialog(*FFimAFim);
    // Closing the dialog without confirming ends the test with nothing sent and the title already
    // set.
    if (!FFimAFim->confirmado()) return;

    // The CNPJ and IE fields contribute their digits only; the signature text is trimmed.
    teste_fim_a_fim::Entrada e{*codigo,
                               producao,
                               FFimAFim->EdtCNPJContrib2->digits(),
                               FFimAFim->EdtIEContrib->digits(),
                               FFimAFim->EdtCNPJSw->digits(),
                               FFimAFim->EdtAssinatura->text().trimmed()};
    if (const auto recusa = teste_fim_a_fim::valida(e)) return mostraRecusa(host(), *recusa);
    // In production, with rgAssinatura on its second item, valida has checked the field's text as
    // a path, and the file's content replaces it before sending.
    if (producao && FFimAFim->rgAssinatura->itemIndex() == 1) {
        // The field names the file that holds the signature.
        const AssinaturaLida lida = leAssinaturaDoArquivo(e.assinatura);
        // An unreadable signature file shows lida.erro and sends nothing.
        if (!lida.assinatura) return host().prompter().showMessage(lida.erro);
        e.assinatura = *lida.assinatura;
    }
    host().calls().run(teste_fim_a_fim::pedido(e), kSemAcessoNemSefaz, [this](const Resposta& r) {
        mostra(teste_fim_a_fim::le(r, host().msgFalhaComunicacao()), r);
    });
}

void PaginaTeste::BtnNavegClick() {
    const QString path = caminhoCFeXml(host().programFolder());
    // The click opens the file only when it exists and the memo shows something; otherwise it does
    // nothing.
    if (QFile::exists(path) && !MemoCFe->toPlainText().isEmpty()) OpenURL(host().prompter(), path);
}

// ---- sale and cancellation ----

void PaginaTeste::Button1Click() {
    const QString file =
        host().prompter().openFileName(QStringLiteral("Selecione o Certificado"), QString(), QString());
    if (!file.isEmpty())
        Vendas->LblCFeFile->setText(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

void PaginaTeste::BtnDirClick() {
    const QString folder = host().prompter().existingFolder(QString(), QDir::currentPath());
    if (!folder.isEmpty()) Vendas->LblCFeDir->setText(QDir::toNativeSeparators(folder));
}

void PaginaTeste::BitBtn6Click() {
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    // The sale sends the content of the file named in LblCFeFile, read by LeArquivo through the
    // prompter.
    const envio_venda::Entrada e{*codigo, LeArquivo(host().prompter(), Vendas->LblCFeFile->text())};
    MemoCFe->clear();
    host().calls().run(envio_venda::pedido(e), kSemAcessoNemSefaz, [this](const Resposta& r) {
        mostra(envio_venda::le(r, host().msgFalhaComunicacao()), r);
    });
}

void PaginaTeste::BitBtn8Click() {
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    const QString arquivo = Vendas->LblCFeFile->text().trimmed();
    const UserFile cfe = readUserFile(arquivo);
    // A missing or unreadable file gives empty values; a special or oversized one is named first.
    if (cfe.status == FileReadStatus::NotRegular || cfe.status == FileReadStatus::TooLarge)
        host().prompter().showMessage(fileReadMessage(arquivo, cfe));
    // The request is sent whatever the read status, with cfe.bytes as read.
    const cancelamento::Entrada e{*codigo, cfe.bytes};
    MemoCFe->clear();
    host().calls().run(cancelamento::pedido(e), kSemAcessoNemSefaz, [this](const Resposta& r) {
        mostra(cancelamento::le(r, host().msgFalhaComunicacao()), r);
    });
}

// ---- session query ----

void PaginaTeste::BitBtn7Click() {
    MemoCFe->clear();
    // The session number is checked before the code prompt, so a bad number is refused without
    // asking for a code, with Edit1 pointed at.
    const QString sessao = Edit1->text().trimmed();
    if (const auto recusa = consulta_sessao::validaSessao(sessao))
        return mostraRecusa(host(), *recusa, [this](consulta_sessao::Campo) { return Edit1; });
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    const consulta_sessao::Entrada e{sessao, *codigo};
    // The combined check may blame the session, pointing at Edit1, or another field, shown with
    // the message alone.
    if (const auto recusa = consulta_sessao::valida(e))
        return mostraRecusa(host(), *recusa, [this](consulta_sessao::Campo campo) {
            return campo == consulta_sessao::Campo::Sessao ? Edit1 : nullptr;
        });
    titleBar()->setText(consulta_sessao::titulo());
    host().calls().run(consulta_sessao::pedido(e), kSemAcessoNemSefaz, [this](const Resposta& r) {
        mostra(consulta_sessao::le(r, host().msgFalhaComunicacao()), r);
    });
}

// ---- a whole folder ----

void PaginaTeste::BtnEnviaDirClick() {
    const QString pasta = Vendas->LblCFeDir->text().trimmed();
    if (const auto recusa = envio_pasta::valida(pasta)) return mostraRecusa(host(), *recusa);
    // The files are listed before the code prompt, so the panel counts the folder's content as it
    // was at that moment.
    const QStringList arquivos = envio_pasta::arquivos(pasta);
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    MemoCFe->clear();
    // The panel is created once, on the window, and reused by later folder sends.
    if (!PainelEnvio) PainelEnvio = new EnvioPasta(window());
    PainelEnvio->comeca(int(arquivos.size()));
    // Not called, or the window is closing: the folder stops there.
    const Chamada chamada = host().calls().chamada(kSemAcessoNemSefaz);
    envio_pasta::Acompanhamento acompanhamento;
    // parar asks the panel whether a stop was requested, avanca moves it with the file's number
    // and name, linha writes to the memo, and gravaCFe writes each CFe, enabling the browser
    // button on success and returning false when the write fails.
    acompanhamento.parar = [this] { return PainelEnvio->pararPedido(); };
    acompanhamento.avanca = [this](int n, const QString& nome) { PainelEnvio->avanca(n, nome); };
    acompanhamento.linha = [this](const QString& texto) { linha(texto); };
    acompanhamento.gravaCFe = [this](const QByteArray& cfe) {
        if (!gravaCFe(cfe)) return false;
        BtnNaveg->setEnabled(true);
        return true;
    };
    // envia sends the listed files one after another through the same call channel and returns a
    // summary, whose text goes to the status line once the panel has finished.
    const envio_pasta::Resumo resumo = envio_pasta::envia(*codigo, pasta, arquivos, chamada, acompanhamento);
    PainelEnvio->termina();
    host().mostrastatus(resumo.texto());
}
