#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "device/driver_library.h"
#include "core/parametros_dataset.h"
#include "core/platform.h"
#include "shell/shared_state.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class CallSequence;
class PaginaKodra;
class PaginaAtivacao;
class PaginaTeste;
class PaginaConfRede;
class Prompter;
class RadioGroup;
class TFMSefaz;
class TFValida;

// How the program was started: its own file, its command line, and the seam for every prompt.
struct StartOptions {
    QString programFilePath;  // the program's folder holds the library and the configuration files
    QStringList arguments;    // the command line without the program's name
    Prompter* prompter = nullptr;
    std::function<std::optional<TEXEVersionData>(const QString&)> versionReader = GetEXEVersionData;
};

// The main window: the left column of buttons, the eleven pages and the status bar, together with
// the access mode, the driver library and the state that every operation shares.
class TFAtivacao : public QMainWindow {
    Q_OBJECT
public:
    enum Pagina {
        PagKodra,
        PagCodAtiva,
        PagAtivar,
        PagAssocAss,
        PagBloq,
        PagTeste,
        PagConfRede,
        PagConfRedeMFE,
        PagStatus,
        PagLog,
        PagAtualizaSW,
    };

    explicit TFAtivacao(StartOptions options, QWidget* parent = nullptr);
    ~TFAtivacao() override;

    // False when the start could not complete (the error has been shown); the program then ends.
    bool started() const { return m_started; }

    SharedState& state() { return m_state; }
    Prompter& prompter() { return *m_options.prompter; }
    CallSequence& calls() { return *m_calls; }
    ParametrosDataset& cds() { return m_cds; }
    QString programFolder() const;
    QString applicationTitle() const;

    void showPage(int index);
    bool CheckAcesso();
    bool CarregaDLL(const QString& name);
    int ExibeMensagem(const QString& message, const QString& title, const QString& buttonText);
    void mostrastatus(const QString& text);
    void CursorWait();
    void CursorDefault();
    void showWaitSeconds(int seconds);

    // A text file's bytes without line breaks; a missing or unreadable file is reported and reads empty.
    QByteArray LeArquivo(const QString& path);
    // Opens a file or an address with the desktop's default program.
    void OpenURL(const QString& target);
    // Shows the activation-code prompt; the answer is in CodigoValidado and ValidaCancelado.
    void pedeCodigoAtivacao();

    // The device behind the current access mode: the driver library while DllCarregada names one,
    // the Integrador exchange otherwise.
    DeviceAccess& currentDevice();

    // Left column.
    QWidget* Panel1;
    RadioGroup* RadioAcesso;
    QPushButton* BtnPrincipal;
    QPushButton* BtnConfRede;
    QPushButton* BtnConfRedeMFE;
    QPushButton* BtnAtivacao;
    QPushButton* BtnAssocAssin;
    QPushButton* BtnTestefimafim;
    QPushButton* BitBtnStatus;
    QPushButton* BitBtnStatusMFE;
    QPushButton* BitLogs;
    QPushButton* BtnCodAtivacao;
    QPushButton* BtnBloquearSAT;
    QPushButton* BitAtualizaSW;
    QPushButton* BitSuperLog;
    QPushButton* BtnSair;

    QStackedWidget* PageControl;
    PaginaKodra* TabKodra;
    PaginaAtivacao* TabAtivar;
    PaginaTeste* TabTeste;
    PaginaConfRede* TabConfRede;
    QStatusBar* StatusBar;
    QLabel* StatusPanel0;

    TFMSefaz* FMSefaz = nullptr;
    TFValida* FValida = nullptr;

private slots:
    void RadioAcessoClick();

private:
    void buildLeftColumn();
    void buildPages();
    void FormCreate();

    StartOptions m_options;
    SharedState m_state;
    ParametrosDataset m_cds;
    DriverLibrary m_driver;
    std::unique_ptr<DeviceAccess> m_integrador;
    std::unique_ptr<CallSequence> m_calls;
    bool m_started = false;
    bool m_cursorOverridden = false;
};
