#include "shell/fativacao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/config_files.h"
#include "core/page_room.h"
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

    auto button = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setFont(captionFont);
        column->addWidget(b);
    };
    button(BtnPrincipal, "BtnPrincipal", QStringLiteral("MFE - KODRA"));
    button(BtnConfRede, "BtnConfRede", QStringLiteral("Config. da Rede"));
    button(BtnConfRedeMFE, "BtnConfRedeMFE", QStringLiteral("Config. da Rede MFE"));
    button(BtnAtivacao, "BtnAtivacao", QStringLiteral("Ativação do MFE"));
    button(BtnAssocAssin, "BtnAssocAssin", QStringLiteral("Associar Aplic. Comercial"));
    button(BtnTestefimafim, "BtnTestefimafim", QStringLiteral("Testes"));
    button(BitBtnStatus, "BitBtnStatus", QStringLiteral("Status Operacional"));
    button(BitBtnStatusMFE, "BitBtnStatusMFE", QStringLiteral("Status Operacional MFE"));
    button(BitLogs, "BitLogs", QStringLiteral("Extrair Logs"));
    button(BtnCodAtivacao, "BtnCodAtivacao", QStringLiteral("Trocar Cód. Ativação"));
    button(BtnBloquearSAT, "BtnBloquearSAT", QStringLiteral("Bloquear/Desbloquear"));
    button(BitAtualizaSW, "BitAtualizaSW", QStringLiteral("Atualizar SW Básico"));

    auto* picture = new QLabel(QStringLiteral("KODRA"), Panel1);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(QStringLiteral("color: #1f4e8c; font-weight: bold; font-size: 18px;"));
    column->addStretch(1);
    column->addWidget(picture);
    column->addStretch(1);
    button(BitSuperLog, "BitSuperLog", QStringLiteral("SuperLog"));
    button(BtnSair, "BtnSair", QStringLiteral("Sair"));

    // 132 pixels wide, or wider where the font that stands in for Tahoma needs it: every caption
    // keeps a clear margin inside its button.
    const QFontMetrics metrics(captionFont);
    int widest = 0;
    for (QPushButton* b : Panel1->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        m_leftButtons.insert(b->objectName(), b);
        widest = std::max(widest, metrics.horizontalAdvance(b->text()));
    }
    const QMargins margins = column->contentsMargins();
    Panel1->setFixedWidth(std::max(132, widest + 2 * kCaptionClearance + margins.left() + margins.right()));
    connect(BtnSair, &QPushButton::clicked, this, &QWidget::close);
}

void TFAtivacao::buildPages(QWidget* central) {
    PageControl = new PageStack(central);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    m_paginas.fill(nullptr, PagCount);
    // Each page has its place from the start; one still to be built holds it with an empty widget.
    const bool allNow = m_options.pageRoomPath.isEmpty();
    for (int index = 0; index < PagCount; ++index) {
        OperationPage* page = index == PagKodra || allNow ? createPage(index) : nullptr;
        PageControl->addWidget(page ? static_cast<QWidget*>(page) : new QWidget(PageControl));
    }
    for (const PageRow& row : m_options.paginas) {
        for (const QString& name : row.botoes)
            if (QPushButton* b = m_leftButtons.value(name))
                connect(b, &QPushButton::clicked, this, [this, indice = row.indice, name] {
                    if (OperationPage* page = ensurePage(indice)) page->botaoEsquerdo(name);
                });
    }
    connect(PageControl, &QStackedWidget::currentChanged, this, [this](int index) {
        if (OperationPage* page = pagina(index)) page->aoMostrar();
    });
}

OperationPage* TFAtivacao::createPage(int index) {
    const auto row = std::find_if(m_options.paginas.cbegin(), m_options.paginas.cend(),
                                  [index](const PageRow& r) { return r.indice == index; });
    if (row == m_options.paginas.cend() || index < 0 || index >= PagCount) return nullptr;
    OperationPage* page = row->criar(*this, PageControl);
    page->setIndice(row->indice);
    m_paginas[index] = page;
    return page;
}

OperationPage* TFAtivacao::ensurePage(int index) {
    if (OperationPage* page = m_paginas.value(index)) return page;
    OperationPage* page = createPage(index);
    if (!page) return nullptr;
    QWidget* placeholder = PageControl->widget(index);
    PageControl->insertWidget(index, page);
    PageControl->removeWidget(placeholder);
    delete placeholder;
    if (!m_formCriado) return page;
    page->aoCriarJanela();
    // A page that needs more room than was kept (fonts changed since) has it from now on.
    const QSize need = PageControl->pagesHint();
    const QSize room = PageControl->room();
    if (room.isValid() && (need.width() > room.width() || need.height() > room.height())) {
        PageControl->setRoom(room.expandedTo(need));
        page_room::write(m_options.pageRoomPath, pageRoomKey(), PageControl->room());
        // The window's own measure of its central part is renewed at once, not at the next pass of
        // the event loop, so that the size asked for already counts the larger room.
        centralWidget()->updateGeometry();
        if (!isMaximized() && !isFullScreen()) resize(boundedToScreen(*this, size().expandedTo(sizeHint())));
    }
    return page;
}

// 788 by 583, or as much more as the pages need in the fonts at hand; on a smaller screen the
// window is shown maximized and the pages scroll (showOnScreen). Pages not yet built count with the
// room kept from an earlier start in the same surroundings, the room and the window then bounded to
// the screen's free area (a measure from a larger screen, or a damaged one, would otherwise open a
// window beyond the screen and hold its memory); without it they are all built and measured now,
// and the measure is kept for the next start.
void TFAtivacao::sizeToPages() {
    const QString& path = m_options.pageRoomPath;
    const QString key = path.isEmpty() ? QString() : pageRoomKey();
    std::optional<QSize> room = path.isEmpty() ? std::nullopt : page_room::read(path, key);
    const bool kept = room.has_value();
    if (kept) room = boundedToScreen(*this, *room);
    if (!room) {
        for (int index = 0; index < PagCount; ++index) ensurePage(index);
        room = PageControl->pagesHint();
        if (!path.isEmpty()) page_room::write(path, key, *room);
    }
    PageControl->setRoom(*room);
    const QSize size = QSize(788, 583).expandedTo(sizeHint());
    resize(kept ? boundedToScreen(*this, size) : size);
}

// What the pages' room depends on besides the pages' own code.
QString TFAtivacao::pageRoomKey() const {
    const QFontInfo windowFont(font());
    return QStringList{buildVersion(),
                       QString::fromLatin1(qVersion()),
                       QGuiApplication::platformName(),
                       style()->name(),
                       windowFont.family(),
                       QString::number(windowFont.pixelSize()),
                       QApplication::font().toString(),
                       QString::number(logicalDpiY()),
                       QString::number(devicePixelRatioF()),
                       m_linha.administrador ? QStringLiteral("admin") : QStringLiteral("-"),
                       QString::number(m_options.paginas.size())}
        .join(QLatin1Char('|'));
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
    for (OperationPage* page : m_paginas)
        if (page) page->aoCriarJanela();
    m_formCriado = true;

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

    showPage(PagKodra);
    StatusPanel0->clear();

    FValida = new TFValida(this);
    m_started = true;
}

QString TFAtivacao::numSessao() const {
    return m_ultimaResposta.numSessao().isEmpty() ? QStringLiteral("000000") : m_ultimaResposta.numSessao();
}

void TFAtivacao::showPage(int index) {
    ensurePage(index);
    PageControl->setCurrentIndex(index);
}

QPushButton* TFAtivacao::leftButton(const QString& objectName) const {
    return m_leftButtons.value(objectName);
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
