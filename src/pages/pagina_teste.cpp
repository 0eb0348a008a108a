#include "pages/pagina_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/ansi_codec.h"
#include "core/arquivo_cfe.h"
#include "core/assinatura_arquivo.h"
#include "core/codigo_ativacao.h"
#include "core/conteudo_resposta.h"
#include "core/documentos_venda.h"
#include "core/input_helpers.h"
#include "core/resposta.h"
#include "core/resposta_documento.h"
#include "core/user_file.h"
#include "device/device_request.h"
#include "pages/envio_pasta.h"
#include "pages/ffimafim.h"
#include "shell/call_sequence.h"
#include "shell/fixed_pitch_memo.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/page_host.h"
#include "shell/prompter.h"
#include "shell/radio_group.h"
#include "shell/shared_state.h"

namespace {

const QString kSeparador = QString(54, QLatin1Char('-'));

// The sales, the cancellation, the session query and the tests choose between the library and the
// Integrador folders by the library in use alone, and show no SEFAZ window after their reading.
const CallOptions kSemAcessoNemSefaz{false, false, false};

QPushButton* botao(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

PaginaTeste::PaginaTeste(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabTeste"), QStringLiteral("Panel4"), QString(), parent) {
    LblCFeFile = new LabelledEdit(QStringLiteral("LblCFeFile"),
                                  QStringLiteral("XML da CFe a ser transmitida/Cancelada:"), this);
    Button1 = botao(this, "Button1", QStringLiteral("..."));
    BitBtn10 = botao(this, "BitBtn10", QStringLiteral("Enviar CFe"));
    BitBtn8 = botao(this, "BitBtn8", QStringLiteral("Cancelar CFe"));
    LblCFeDir = new LabelledEdit(QStringLiteral("LblCFeDir"),
                                 QStringLiteral("Diretório com os XMLs a serem transmitidos:"), this);
    BtnDir = botao(this, "BtnDir", QStringLiteral("..."));
    BtnEnviaDir = botao(this, "BtnEnviaDir", QStringLiteral("Enviar todos do Dir."));
    for (QPushButton* b : {Button1, BtnDir}) b->setFixedWidth(28);
    auto* admin = new QGridLayout;
    admin->addWidget(LblCFeFile->box(), 0, 0);
    admin->addWidget(Button1, 0, 1, Qt::AlignBottom);
    admin->addWidget(BitBtn10, 0, 2, Qt::AlignBottom);
    admin->addWidget(BitBtn8, 0, 3, Qt::AlignBottom);
    admin->addWidget(LblCFeDir->box(), 1, 0);
    admin->addWidget(BtnDir, 1, 1, Qt::AlignBottom);
    admin->addWidget(BtnEnviaDir, 1, 2, 1, 2, Qt::AlignBottom);
    admin->setColumnStretch(0, 1);
    body()->addLayout(admin);

    MemoCFe = new FixedPitchMemo(QStringLiteral("MemoCFe"), this);
    MemoCFe->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoCFe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoCFe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    body()->addWidget(MemoCFe);
    body()->addStretch(1);

    BtnTesteAtivacao = botao(this, "BtnTesteAtivacao", QStringLiteral("FimAFim Ativação"));
    BtnTesteProducao = botao(this, "BtnTesteProducao", QStringLiteral("FimAFim Produção"));
    BtnNaveg = botao(this, "BtnNaveg", QStringLiteral("Abrir no Navegador"));
    BtnNaveg->setEnabled(false);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(6);
    Edit1->setFixedWidth(70);
    Edit1->setAlignment(Qt::AlignCenter);
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), Edit1));
    BitBtn7 = botao(this, "BitBtn7", QStringLiteral("Consulta Sessão"));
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

    FFimAFim = new TFFimAFim(host.state(), host.cds(), host.prompter(), this);
    PainelEnvio = nullptr;

    connect(&host.events(), &HostEvents::numSessaoMudou, Edit1, &QLineEdit::setText);
    connect(BtnTesteAtivacao, &QPushButton::clicked, this, &PaginaTeste::BtnTesteAtivacaoClick);
    connect(BtnTesteProducao, &QPushButton::clicked, this, &PaginaTeste::BtnTesteProducaoClick);
    connect(BtnNaveg, &QPushButton::clicked, this, &PaginaTeste::BtnNavegClick);
    connect(BitBtn10, &QPushButton::clicked, this, &PaginaTeste::BitBtn6Click);
    connect(BitBtn8, &QPushButton::clicked, this, &PaginaTeste::BitBtn8Click);
    connect(BitBtn7, &QPushButton::clicked, this, &PaginaTeste::BitBtn7Click);
    connect(Button1, &QPushButton::clicked, this, &PaginaTeste::Button1Click);
    connect(BtnDir, &QPushButton::clicked, this, &PaginaTeste::BtnDirClick);
    connect(BtnEnviaDir, &QPushButton::clicked, this, &PaginaTeste::BtnEnviaDirClick);
}

PaginaTeste::~PaginaTeste() = default;

void PaginaTeste::aoCriarJanela() {
    Edit1->setText(host().state().NumSessao);
    setAdministrador(host().linhaDeComando().administrador);
}

void PaginaTeste::setAdministrador(bool administrador) {
    for (QWidget* w : std::initializer_list<QWidget*>{LblCFeFile, LblCFeDir, Button1, BitBtn10, BitBtn8,
                                                      BtnDir, BtnEnviaDir})
        w->setVisible(administrador);
    MemoCFe->setFixedHeight(administrador ? 220 : 305);
}

void PaginaTeste::botaoEsquerdo(const QString&) {
    titleBar()->clear();
    MemoCFe->clear();
    BtnNaveg->setEnabled(false);
    host().mostrastatus(QString());
    host().showPage(indice());
}

void PaginaTeste::linha(const QString& text) {
    MemoCFe->appendLines({text});
}

void PaginaTeste::linhas(const QStringList& texts) {
    MemoCFe->appendLines(texts);
}

bool PaginaTeste::gravaCFe(const QByteArray& bytes) {
    QString error;
    if (gravaCFeXml(host().programFolder(), bytes, &error)) return true;
    host().prompter().showMessage(QStringLiteral("Erro ao gravar o arquivo: ") +
                                  caminhoCFeXml(host().programFolder()) + QStringLiteral("\n\r") + error);
    return false;
}

void PaginaTeste::conteudoNaoDecodificado() {
    BtnNaveg->setEnabled(false);
    host().prompter().showMessage(msgConteudoNaoDecodificado());
}

bool PaginaTeste::mostraEGravaDocumento(const QByteArray& documento) {
    linhas(QStringList{kSeparador} + linhasDoDocumento(documento) + QStringList{kSeparador});
    return gravaCFe(documento);
}

// ---- end-to-end tests ----

void PaginaTeste::BtnTesteAtivacaoClick() {
    testeFimAFim(false);
}

void PaginaTeste::BtnTesteProducaoClick() {
    testeFimAFim(true);
}

std::optional<QString> PaginaTeste::assinaturaProducao() {
    const QString texto = FFimAFim->EdtAssinatura->text().trimmed();
    if (FFimAFim->rgAssinatura->itemIndex() != 1) return texto;
    const AssinaturaLida lida = leAssinaturaDoArquivo(texto);
    if (!lida.assinatura) host().prompter().showMessage(lida.erro);
    return lida.assinatura;
}

void PaginaTeste::testeFimAFim(bool producao) {
    MemoCFe->clear();
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    Prompter& prompter = host().prompter();
    if (codigoCurto(*codigo)) {
        prompter.showMessage(msgCodigoCurto());
        return;
    }
    titleBar()->setText(producao ? QStringLiteral("FIM-A-FIM PRODUÇÃO")
                                 : QStringLiteral("FIM-A-FIM ATIVAÇÃO"));
    FFimAFim->setCamposProducao(producao);
    prompter.execDialog(*FFimAFim);
    if (host().state().ValidaCancelado) return;

    const QString cnpj = FFimAFim->EdtCNPJContrib2->digits().trimmed();
    QByteArray venda;
    if (!producao) {
        if (cnpj.isEmpty() || !isCNPJ(cnpj)) {
            prompter.showMessage(QStringLiteral("CNPJ do Contribuinte inválido."));
            return;
        }
        venda = vendaTesteAtivacao(cnpj);
    } else {
        const QString ie = FFimAFim->EdtIEContrib->digits().trimmed();
        const QString cnpjSh = FFimAFim->EdtCNPJSw->digits().trimmed();
        const std::pair<bool, const char*> checks[] = {
            {cnpj.isEmpty(), "CNPJ do Contribuinte inválido."},
            {ie.isEmpty(), "IE do Contribuinte inválido."},
            {cnpjSh.isEmpty(), "CNPJ da Software House inválido."},
            {FFimAFim->EdtAssinatura->text().trimmed().isEmpty(), "Assinatura não pode estar em branco."},
        };
        for (const auto& [falhou, mensagem] : checks) {
            if (!falhou) continue;
            prompter.showMessage(QString::fromUtf8(mensagem));
            return;
        }
        const auto assinatura = assinaturaProducao();
        if (!assinatura) return;
        venda = vendaTesteProducao({cnpj, ie, cnpjSh, *assinatura});
    }
    host().calls().run(mfe::testeFimAFim(*codigo, venda), kSemAcessoNemSefaz,
                       [this](const Resposta& r) { leTeste(r); });
}

void PaginaTeste::leTeste(const Resposta& r) {
    if (!r.codigo()) return;
    Prompter& prompter = host().prompter();
    if (!r.codigoIgual("09000")) {
        if (isCodigoOcupado(*r.codigo())) prompter.showMessage(host().state().MsgFalhaComunicacao);
        apagaCFeXml(host().programFolder());
        const auto mensagem = codigoEMensagem(r);
        if (!mensagem) return;
        prompter.showMessage(*mensagem);
        host().calls().MostraMSefaz(r);
        return;
    }
    const auto mensagem = codigoEMensagem(r);
    if (!mensagem) return;
    prompter.showMessage(*mensagem);
    host().calls().MostraMSefaz(r);
    const DocumentoNaResposta l = leituraTesteFimAFim(r);
    if (l.naoDecodificado) {
        conteudoNaoDecodificado();
        return;
    }
    if (!l.documento) return;
    linha(kSeparador);
    const auto indentado = FormatXMLString(linhasDoDocumento(*l.documento).join(QStringLiteral("\r\n")));
    if (!indentado) return;
    QString texto = *indentado;
    while (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r'))) texto.chop(1);
    linhas({texto, kSeparador});
    if (gravaCFe(*l.documento)) BtnNaveg->setEnabled(true);
}

void PaginaTeste::BtnNavegClick() {
    const QString path = caminhoCFeXml(host().programFolder());
    if (QFile::exists(path) && !MemoCFe->toPlainText().isEmpty()) host().OpenURL(path);
}

// ---- sale and cancellation ----

void PaginaTeste::Button1Click() {
    const QString file =
        host().prompter().openFileName(QStringLiteral("Selecione o Certificado"), QString(), QString());
    if (!file.isEmpty()) LblCFeFile->setText(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

void PaginaTeste::BtnDirClick() {
    const QString folder = host().prompter().existingFolder(QString(), QDir::currentPath());
    if (!folder.isEmpty()) LblCFeDir->setText(QDir::toNativeSeparators(folder));
}

void PaginaTeste::BitBtn6Click() {
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    const QByteArray venda = host().LeArquivo(LblCFeFile->text());
    MemoCFe->clear();
    host().calls().run(mfe::enviarDadosVenda(*codigo, venda), kSemAcessoNemSefaz,
                       [this](const Resposta& r) { leVenda(r); });
}

bool PaginaTeste::recusada(const Resposta& r, const DocumentoNaResposta& l, const char* sucesso) {
    if (r.codigoIgual(sucesso)) return false;
    // The device's busy code, or the exchange's when its wait ran out.
    if (isCodigoOcupado(l.codigo)) host().prompter().showMessage(host().state().MsgFalhaComunicacao);
    apagaCFeXml(host().programFolder());
    if (r.has(2)) host().prompter().showMessage(mensagemRecusa(l));
    return true;
}

void PaginaTeste::leVenda(const Resposta& r) {
    linha(kSeparador);
    linha(ansi::reReadAsUtf8(host().state().Retorno));
    if (!r.codigo()) return;
    const DocumentoNaResposta l = leituraVenda(r);
    if (recusada(r, l, "06000")) return;
    host().prompter().showMessage(mensagemSucessoVenda(l));
    if (l.naoDecodificado) {
        conteudoNaoDecodificado();
        return;
    }
    if (!l.documento) return;
    linha(kSeparador);
    linha(QStringLiteral("Sessão: ") + l.sessao);
    linha(QStringLiteral("Chave: ") + l.chave);
    linha(kSeparador);
    linha(ansi::reReadAsUtf8(l.base64));
    if (mostraEGravaDocumento(*l.documento)) BtnNaveg->setEnabled(true);
}

void PaginaTeste::BitBtn8Click() {
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    const QString arquivo = LblCFeFile->text().trimmed();
    const UserFile cfe = readUserFile(arquivo);
    // A missing or unreadable file gives empty values; a special or oversized one is named first.
    if (cfe.status == FileReadStatus::NotRegular || cfe.status == FileReadStatus::TooLarge)
        host().prompter().showMessage(fileReadMessage(arquivo, cfe));
    const Cancelamento cancelamento = cancelamentoDoCFe(cfe.bytes);
    MemoCFe->clear();
    host().calls().run(mfe::cancelarUltimaVenda(*codigo, cancelamento.chave, cancelamento.dados),
                       kSemAcessoNemSefaz, [this](const Resposta& r) { leCancelamento(r); });
}

void PaginaTeste::leCancelamento(const Resposta& r) {
    linha(kSeparador);
    linha(host().state().Retorno);
    linha(kSeparador);
    if (!r.codigo()) return;
    const DocumentoNaResposta l = leituraVenda(r);
    if (recusada(r, l, "07000")) return;
    host().prompter().showMessage(l.mensagem);
    if (l.naoDecodificado) {
        conteudoNaoDecodificado();
        return;
    }
    if (!l.documento) return;
    linha(l.base64);
    if (mostraEGravaDocumento(*l.documento)) BtnNaveg->setEnabled(true);
}

// ---- session query ----

void PaginaTeste::BitBtn7Click() {
    host().state().CodigoValidado.clear();
    MemoCFe->clear();
    Prompter& prompter = host().prompter();
    const QString sessao = Edit1->text().trimmed();
    if (sessao.isEmpty()) {
        prompter.showMessage(QStringLiteral("Informe no campo \"Sessão:\" o número da sessão a consultar."));
        Edit1->setFocus();
        return;
    }
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    if (codigoCurto(*codigo)) {
        prompter.showMessage(msgCodigoCurto());
        return;
    }
    titleBar()->setText(QStringLiteral("CONSULTAR NÚMERO DE SESSÃO"));
    host().calls().run(mfe::consultarNumeroSessao(*codigo, sessao.toInt()), kSemAcessoNemSefaz,
                       [this](const Resposta& r) { leSessao(r); });
}

void PaginaTeste::leSessao(const Resposta& r) {
    const SharedState& state = host().state();
    // Compared as numbers: not every device writes the session with its leading zeros.
    if (r.inteiro(0) && *r.inteiro(0) == state.NumSessao.toInt()) {
        // The device answered this query itself: the session was not found, or the code was refused.
        if (r.has(2)) host().prompter().showMessage(r.texto(2));
        return;
    }
    linha(kSeparador);
    linha(state.Retorno);
    if (!r.codigo()) return;
    if (!r.codigoIgual("06000")) {
        if (r.codigoIgual("06098")) host().prompter().showMessage(state.MsgFalhaComunicacao);
        gravaCFe(ansi::fromUnicode(r.campos().items().join(QStringLiteral("\r\n"))));
        return;
    }
    const DocumentoNaResposta l = leituraVenda(r);
    if (l.naoDecodificado) {
        conteudoNaoDecodificado();
        return;
    }
    if (!l.documento) return;
    linha(kSeparador);
    linha(QStringLiteral("Sessão: ") + l.sessao);
    linha(QStringLiteral("Chave: ") + l.chave);
    mostraEGravaDocumento(*l.documento);
}

// ---- a whole folder ----

void PaginaTeste::BtnEnviaDirClick() {
    Prompter& prompter = host().prompter();
    const QString pasta = LblCFeDir->text().trimmed();
    if (pasta.isEmpty()) {
        prompter.showMessage(QStringLiteral("Escolha o diretório com os XMLs a serem transmitidos."));
        return;
    }
    const QDir dir(pasta);
    if (!dir.exists()) {
        prompter.showMessage(QStringLiteral("Diretório: ") + pasta + QStringLiteral(" não foi encontrado!"));
        return;
    }
    const QStringList arquivos = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    if (arquivos.isEmpty()) {
        prompter.showMessage(QStringLiteral("Nenhum arquivo .xml no diretório: ") + pasta);
        return;
    }
    const auto codigo = host().pedeCodigoAtivacao();
    if (!codigo) return;
    MemoCFe->clear();
    if (!PainelEnvio) PainelEnvio = new EnvioPasta(window());
    PainelEnvio->comeca(int(arquivos.size()));
    int enviados = 0, recusados = 0, falhas = 0, feitos = 0;
    bool interrompido = false;
    for (const QString& nome : arquivos) {
        if (PainelEnvio->pararPedido()) {
            interrompido = true;
            break;
        }
        PainelEnvio->avanca(feitos + 1, nome);
        linha(kSeparador);
        linha(QStringLiteral("%1 (%2 de %3)").arg(nome).arg(feitos + 1).arg(arquivos.size()));
        std::optional<Envio> envio = enviaArquivo(*codigo, dir.filePath(nome));
        if (!envio) {
            interrompido = true;
            break;
        }
        ++feitos;
        (*envio == Envio::Enviado ? enviados : *envio == Envio::Recusado ? recusados : falhas)++;
    }
    PainelEnvio->termina();
    QString resumo =
        QStringLiteral("Enviados: %1, recusados: %2, com falha: %3").arg(enviados).arg(recusados).arg(falhas);
    if (interrompido)
        resumo +=
            QStringLiteral(" (envio interrompido após %1 de %2 arquivos)").arg(feitos).arg(arquivos.size());
    linha(kSeparador);
    linha(resumo + QLatin1Char('.'));
    host().mostrastatus(resumo);
}

std::optional<PaginaTeste::Envio> PaginaTeste::enviaArquivo(const QString& codigo, const QString& path) {
    const UserFile arquivo = readUserFileWithoutLineBreaks(path);
    if (arquivo.status != FileReadStatus::Ok) {
        linha(fileReadMessage(path, arquivo));
        return Envio::Falhou;
    }
    const QByteArray& venda = arquivo.bytes;
    std::optional<Envio> envio;
    const bool chamou =
        host().calls().run(mfe::enviarDadosVenda(codigo, venda), kSemAcessoNemSefaz, [&](const Resposta& r) {
            envio = Envio::Falhou;
            linha(ansi::reReadAsUtf8(host().state().Retorno));
            if (!r.codigo() || isCodigoOcupado(*r.codigo())) return;
            const DocumentoNaResposta l = leituraVenda(r);
            if (!r.codigoIgual("06000")) {
                linha(mensagemRecusa(l));
                envio = Envio::Recusado;
                return;
            }
            linha(mensagemSucessoVenda(l));
            linha(QStringLiteral("Chave: ") + l.chave);
            if (l.naoDecodificado) linha(msgConteudoNaoDecodificado());
            if (l.documento && gravaCFe(*l.documento)) BtnNaveg->setEnabled(true);
            envio = Envio::Enviado;
        });
    // Not called, or the window is closing: the folder stops here.
    if (!chamou) return std::nullopt;
    return envio;
}
