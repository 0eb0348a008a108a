#include "shell/fativacao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/config_files.h"
#include "core/platform.h"
#include "core/profile_file.h"
#include "core/response_fields.h"
#include "core/resposta.h"
#include "shell/call_sequence.h"
#include "shell/fmsefaz.h"
#include "shell/fvalida.h"
#include "shell/operation_page.h"
#include "shell/page_stack.h"
#include "shell/prompter.h"
#include "shell/radio_group.h"
#include "shell/screen_fit.h"

namespace {

// Room between a left-column caption and each side of its button, the button's own border included.
constexpr int kCaptionClearance = 7;

QString parametrosPath(const ProgramFolders& pastas) {
    return QDir(pastas.files).filePath(QStringLiteral("Parametros.xml"));
}

// The settings file: the program's name with ".ini", in the files' folder.
QString arquivoIni(const ProgramFolders& pastas, const QString& programFilePath) {
    return QDir(pastas.files).filePath(QFileInfo(programFilePath).completeBaseName() + QStringLiteral(".ini"));
}

// The devices of the access: the start's choice, the test's device in place of both, the version reader.
DeviceChoice dispositivosDoInicio(const StartOptions& options) {
    DeviceChoice devices = options.devices;
    if (options.device) devices.device = options.device;
    devices.versionReader = options.versionReader;
    return devices;
}

}  // namespace

TFAtivacao::TFAtivacao(StartOptions options, QWidget* parent)
    : QMainWindow(parent),
      m_options(std::move(options)),
      m_pastas(prepareProgramFolders(m_options.programFilePath)),
      m_linha(lerLinhaDeComando(m_options.arguments)),
      m_acesso(m_pastas.libraryFolders, arquivoIni(m_pastas, m_options.programFilePath),
               dispositivosDoInicio(m_options)),
      m_cds(parametrosPath(m_pastas)) {
    setObjectName(QStringLiteral("FAtivacao"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    m_calls = std::make_unique<CallSequence>(static_cast<CallWindow&>(*this));

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setCentralWidget(central);
    buildLeftColumn();
    row->addWidget(Panel1);
    // The stack is made in the widget that holds it: moving a built stack there would take every
    // page in it through the change of parent again. (The column is moved there: its group's
    // caption takes its font in that move, and keeps it.)
    buildPages(central);
    row->addWidget(PageControl, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(150);
    StatusBar->addWidget(StatusPanel0, 1);
    setStatusBar(StatusBar);

    // The parameters are opened while the window is created, before its creation handler runs.
    QString error;
    if (!m_cds.open(&error)) {
        prompter().showError(error);
        return;
    }
    FormCreate();
    if (m_started) sizeToPages();
}

TFAtivacao::~TFAtivacao() = default;

QString TFAtivacao::programFolder() const {
    return m_pastas.files;
}

void TFAtivacao::buildLeftColumn() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("QPushButton { padding: 3px 0px; }"));
    QFont captionFont = font();
    captionFont.setPixelSize(10);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(2, 4, 2, 4);
    column->setSpacing(3);

    RadioAcesso = new RadioGroup(QStringLiteral("Forma de acesso:"),
                                 {QStringLiteral("DLL"), QStringLiteral("Integrador")}, Panel1);
    RadioAcesso->setObjectName(QStringLiteral("RadioAcesso"));
    RadioAcesso->setEnabled(false);
    connect(RadioAcesso, &RadioGroup::clicked, this, &TFAtivacao::RadioAcessoClick);
    column->addWidget(RadioAcesso);

    // Each page's buttons, in their places; a button opens its page, built then if it was not yet.
    struct Lugar {
        BotaoEsquerdo botao;
        int indice;
    };
    QList<Lugar> lugares;
    for (int indice = 0; indice < m_options.paginas.size(); ++indice)
        for (const BotaoEsquerdo& b : m_options.paginas[indice].botoes) lugares.append({b, indice});
    std::stable_sort(lugares.begin(), lugares.end(), [](const Lugar& a, const Lugar& b) {
        return std::pair(a.botao.rodape, a.botao.ordem) < std::pair(b.botao.rodape, b.botao.ordem);
    });
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(name);
        b->setFont(captionFont);
        column->addWidget(b);
        return b;
    };
    auto pageButtons = [&](bool rodape) {
        for (const Lugar& l : lugares) {
            if (l.botao.rodape != rodape) continue;
            QPushButton* b = button(l.botao.nome, l.botao.legenda);
            connect(b, &QPushButton::clicked, this, [this, indice = l.indice, name = l.botao.nome] {
                if (OperationPage* page = PageControl->ensurePage(indice)) page->botaoEsquerdo(name);
            });
        }
    };
    pageButtons(false);

    auto* picture = new QLabel(QStringLiteral("KODRA"), Panel1);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(QStringLiteral("color: #1f4e8c; font-weight: bold; font-size: 18px;"));
    column->addStretch(1);
    column->addWidget(picture);
    column->addStretch(1);
    pageButtons(true);
    QPushButton* sair = button(QStringLiteral("BtnSair"), QStringLiteral("Sair"));

    // 132 pixels wide, or wider where the font that stands in for Tahoma needs it: every caption
    // keeps a clear margin inside its button.
    const QFontMetrics metrics(captionFont);
    int widest = 0;
    for (QPushButton* b : Panel1->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        widest = std::max(widest, metrics.horizontalAdvance(b->text()));
    const QMargins margins = column->contentsMargins();
    Panel1->setFixedWidth(std::max(132, widest + 2 * kCaptionClearance + margins.left() + margins.right()));
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
}

void TFAtivacao::buildPages(QWidget* central) {
    PageControl = new PageStack(*this, m_options.paginas, central);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    connect(PageControl, &PageStack::pageBuilt, this, &TFAtivacao::wireButtons);
    connect(PageControl, &PageStack::roomGrown, this, &TFAtivacao::growToPages);
    // Without a place to keep the pages' room, every page is built and measured at start.
    PageControl->buildStartPages(m_options.pageRoomPath.isEmpty());
}

void TFAtivacao::wireButtons(int index, OperationPage* page) {
    for (const BotaoEsquerdo& b : m_options.paginas[index].botoes) {
        QPushButton* button = Panel1->findChild<QPushButton*>(b.nome, Qt::FindDirectChildrenOnly);
        if (!button) continue;
        connect(page, &OperationPage::corDosBotoes, button, [button](const QString& cor) {
            button->setStyleSheet(QStringLiteral("color: %1;").arg(cor));
        });
    }
}

OperationPage* TFAtivacao::pagina(int index) const {
    return PageControl->pagina(index);
}

void TFAtivacao::growToPages() {
    // The window's own measure of its central part is renewed at once, not at the next pass of the
    // event loop, so that the size asked for already counts the larger room.
    centralWidget()->updateGeometry();
    if (!isMaximized() && !isFullScreen()) resize(boundedToScreen(*this, size().expandedTo(sizeHint())));
}

// 788 by 583, or as much more as the pages need in the fonts at hand; on a smaller screen the
// window is shown maximized and the pages scroll (showOnScreen). A room kept from an earlier start
// bounds the window to the screen's free area too.
void TFAtivacao::sizeToPages() {
    const bool kept = PageControl->measureRoom(
        m_options.pageRoomPath, m_linha.administrador ? QStringLiteral("admin") : QStringLiteral("-"));
    const QSize size = QSize(788, 583).expandedTo(sizeHint());
    resize(kept ? boundedToScreen(*this, size) : size);
}

void TFAtivacao::FormCreate() {
    const auto version = m_options.versionReader(m_options.programFilePath);
    if (!version) {
        prompter().showError(QStringLiteral("Não foi possível ler a versão do arquivo \"%1\".")
                                 .arg(m_options.programFilePath));
        return;
    }
    setWindowTitle(QStringLiteral("MFE - KODRA Ativação (64 bits) - Versão: ") + version->FileVersion);
    m_tituloJanela = windowTitle();
    // A save cut short by a crash leaves its temporary file, with the same secrets, beside the real one.
    removeInterruptedSaves(programFolder(), m_acesso.arquivoConfig());
    PageControl->windowCreated();

    if (!m_linha.temArgumento) {
        // Until a mode is chosen, the access explains a busy device as no mode at all.
        RadioAcesso->setEnabled(true);
        const ProfileFile settings(m_acesso.arquivoConfig());
        if (settings.exists()) {
            switch (modoAcessoSalvo(settings)) {
                case ModoAcesso::Dll:
                    RadioAcesso->setItemIndex(0);
                    break;
                case ModoAcesso::Integrador:
                    RadioAcesso->setItemIndex(1);
                    break;
                case ModoAcesso::Nenhum:
                    break;
            }
        } else {
            ExibeMensagem(QStringLiteral("Atenção!!!\n\rPara correto funciomento selecione o modo de "
                                         "acesso\n\rao módulo MFE a ser utilizado."),
                          windowTitle(), QStringLiteral("Ok"));
        }
    } else if (m_linha.dllRecusada) {
        // Only a library in the program's folder is ever loaded; a path is reported as not found.
        CarregaDLL(m_linha.dll);
    } else if (!m_linha.dll.isEmpty()) {
        // A library named on the command line is loaded at once, so that the operations that
        // choose by the loaded library alone call bound functions.
        CarregaDLL(m_linha.dll);
    }
    if (m_linha.temArgumento) {
        // No mode can be chosen in such a start, yet the operations that go without the access check
        // still call the device: a busy device is explained for the way they go, the library named on
        // the command line or else the Integrador.
        m_acesso.semEscolha();
    }

    const ConfigCheckResult configs = CheckConfigs(programFolder(), m_cds);
    if (configs != ConfigCheckResult::Ok) prompter().showMessage(configCheckMessage(configs));

    PageControl->showPage(PageControl->startPage());
    StatusPanel0->clear();

    FValida = new TFValida(this);
    m_started = true;
}

QString TFAtivacao::numSessao() const {
    return m_ultimaResposta.numSessao().isEmpty() ? QStringLiteral("000000") : m_ultimaResposta.numSessao();
}

void TFAtivacao::setWaiting(bool waiting) {
    if (waiting)
        CursorWait();
    else
        CursorDefault();
    Panel1->setEnabled(!waiting);
    PageControl->setEnabled(!waiting);
}

void TFAtivacao::answered(const Resposta& resposta) {
    m_ultimaResposta = resposta;
    emit m_events.numSessaoMudou(resposta.numSessao());
}

void TFAtivacao::MostraMSefaz(const QString& text) {
    // Made when first needed: most sessions never see a message from SEFAZ.
    if (!FMSefaz) FMSefaz = new TFMSefaz(this);
    FMSefaz->MemoSefaz->setPlainText(text);
    prompter().execDialog(*FMSefaz);
}

void TFAtivacao::closeEvent(QCloseEvent* event) {
    if (m_calls->emCurso()) {
        // Never block the window on the device: close once it has answered.
        m_fecharPedido = true;
        event->ignore();
        StatusPanel0->setText(
            QStringLiteral("Aguardando retorno do MFE ...  O programa será fechado quando o MFE responder."));
        return;
    }
    QMainWindow::closeEvent(event);
}

int TFAtivacao::ExibeMensagem(const QString& message, const QString& title, const QString& buttonText) {
    prompter().showInformation(message, title, buttonText);
    return 0;
}

void TFAtivacao::mostrastatus(const QString& text) {
    StatusPanel0->setText(textoStatus(text));
}

void TFAtivacao::CursorWait() {
    StatusPanel0->setText(QStringLiteral("Aguardando retorno do MFE ..."));
    StatusBar->repaint();
    if (!m_cursorOverridden) QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorOverridden = true;
}

void TFAtivacao::CursorDefault() {
    StatusPanel0->clear();
    if (m_cursorOverridden) QApplication::restoreOverrideCursor();
    m_cursorOverridden = false;
    StatusBar->repaint();
}

void TFAtivacao::showWaitSeconds(int seconds) {
    QString text = QStringLiteral("Aguardando retorno do MFE ... (%1 s)").arg(seconds);
    if (m_fecharPedido) text += QStringLiteral("  O programa será fechado quando o MFE responder.");
    StatusPanel0->setText(text);
}
