#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/parametros_dataset.h"
#include "core/platform.h"
#include "core/program_folders.h"
#include "core/resposta.h"
#include "core/start_options.h"
#include "operations/acesso.h"
#include "shell/call_window.h"
#include "shell/page_host.h"
#include "shell/page_row.h"
#include "shell/situacao_acesso.h"

class DeviceAccess;
class OperationPage;
class PageStack;
class QLabel;
class QPushButton;
class QStatusBar;
class CallSequence;
class Prompter;
class RadioGroup;
class TFMSefaz;
class TFValida;

// How the program was started: its own file, its command line, the seam for every prompt, the
// devices of the two access modes, and (for tests) a device that takes every call in place of both.
struct StartOptions {
    QString programFilePath;  // the program's folder holds the library and the configuration files
    QStringList arguments;    // the command line without the program's name
    Prompter* prompter = nullptr;
    std::function<std::optional<TEXEVersionData>(const QString&)> versionReader = GetEXEVersionData;
    std::shared_ptr<DeviceAccess> device;
    QList<PageRow> paginas;  // the pages the window builds, with their left-column buttons
    DeviceChoice devices;    // the driver library and the Integrador exchange
    // Where the room the pages need is kept between starts. With it, a start builds the page it
    // shows and each other page when it is first opened; without it, every page is built at start.
    QString pageRoomPath;
};

// The main window: the left column of buttons, the page stack and the status bar; it shows the
// access (operations/acesso.h) and drives it from its radio group. Pages and their buttons come from
// the rows of the start options (the program's page table) and see the window only as a PageHost.
class TFAtivacao : public QMainWindow, public PageHost, private CallWindow {
    Q_OBJECT
public:
    explicit TFAtivacao(StartOptions options, QWidget* parent = nullptr);
    ~TFAtivacao() override;

    // False when the start could not complete (the error has been shown); the program then ends.
    bool started() const { return m_started; }

    // PageHost
    Prompter& prompter() override { return *m_options.prompter; }
    CallSequence& calls() override { return *m_calls; }
    ParametrosDataset& cds() override { return m_cds; }
    HostEvents& events() override { return m_events; }
    void mostrastatus(const QString& text) override;
    QString programFolder() const override;
    const LinhaDeComando& linhaDeComando() const override { return m_linha; }
    const SituacaoAcesso& situacaoAcesso() const override { return m_situacao; }
    QString msgFalhaComunicacao() const override { return m_acesso.msgFalhaComunicacao(); }
    const Acesso& acesso() const override { return m_acesso; }
    std::optional<QString> pedeCodigoAtivacao() override;

    // Whether a device call may go now; when not, says why.
    bool CheckAcesso();
    // The last answer of the device, with the session number it was called with; empty before any.
    const Resposta& ultimaResposta() const { return m_ultimaResposta; }
    QString numSessao() const override;

    // The page at an index, as its own class (tests and the page table's users); null while a page
    // that is built when first opened has not been opened yet.
    OperationPage* pagina(int index) const;
    template <typename P>
    P* pagina() const {
        return findChild<P*>();
    }

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void RadioAcessoClick();

private:
    // CallWindow
    bool checkAccess() override { return CheckAcesso(); }
    // The access's device: the driver library while one is loaded, the Integrador exchange otherwise.
    std::shared_ptr<DeviceAccess> currentDevice() override;
    // The wait cursor; the left column and the pages are disabled.
    void setWaiting(bool waiting) override;
    void showWaitSeconds(int seconds) override;
    void answered(const Resposta& resposta) override;
    bool closeRequested() const override { return m_fecharPedido; }
    void closeNow() override { close(); }
    void MostraMSefaz(const QString& text) override;

    bool CarregaDLL(const QString& name);
    int ExibeMensagem(const QString& message, const QString& title, const QString& buttonText);
    void CursorWait();
    void CursorDefault();
    void buildLeftColumn();
    void buildPages(QWidget* central);
    // The buttons of a page take the colour it asks for.
    void wireButtons(int index, OperationPage* page);
    void sizeToPages();
    // The window grows to show a page that needed more room than was measured.
    void growToPages();
    void FormCreate();
    void mostraAcesso();

    // Left column: the access mode, each page's buttons from its row, the picture and "Sair".
    QWidget* Panel1;
    RadioGroup* RadioAcesso;

    PageStack* PageControl;
    QStatusBar* StatusBar;
    QLabel* StatusPanel0;

    TFMSefaz* FMSefaz = nullptr;
    TFValida* FValida = nullptr;

    StartOptions m_options;
    ProgramFolders m_pastas;  // where the files live and where the driver library is looked up
    LinhaDeComando m_linha;
    Resposta m_ultimaResposta;
    Acesso m_acesso;            // the mode, the library, the settings file, the failure text
    QString m_tituloJanela;     // the caption without the access-mode suffix
    ParametrosDataset m_cds;
    HostEvents m_events;
    SituacaoAcesso m_situacao;
    std::unique_ptr<CallSequence> m_calls;
    int m_modoSelecionado = -1;
    bool m_started = false;
    bool m_cursorOverridden = false;
    bool m_fecharPedido = false;
};
