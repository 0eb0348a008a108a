/*
 * Runs the program's main window, started as administrator in a folder of its own, against a
 * device object that answers at once and a prompter that fills and confirms dialogs. The
 * constructor opens the window and presses the tests button. Before each press, pressUntilShown
 * sets the device's answer and hands it a copy of its running timer, so the device records its
 * call time on the same clock as the press.
 */
#include "page_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "device/device_access.h"
#include "pages/ffimafim.h"
#include "pages/page_table.h"
#include "pages/pagina_teste.h"
#include "shell/fativacao.h"
#include "shell/fvalida.h"
#include "shell/masked_edit.h"
#include "shell/prompter.h"

class BenchDevice : public DeviceAccess {
public:
    // The answer is the session number zero-padded to six digits, then '|' and afterSession:
    // session 42 with "ok" gives "000042|ok". The call time is read from the timer copied in by
    // pressUntilShown.
    QByteArray call(MfeFunction, std::int32_t numeroSessao, const QList<MfeArg>&) override {
        calledAtNs = clock.nsecsElapsed();
        return QByteArray::number(numeroSessao).rightJustified(6, '0') + '|' + afterSession;
    }

    QByteArray afterSession;
    QElapsedTimer clock;
    // Nanoseconds from the press to the latest call.
    qint64 calledAtNs = 0;
};

class BenchPrompter : public Prompter {
public:
    void showMessage(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    void showInformation(const QString&, const QString&, const QString&) override {}
    void showError(const QString&) override {}
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    // Fills the code prompt with 12345678, or the end-to-end dialog with a CNPJ, then clicks its
    // button. Any dialog still shown afterwards is rejected, so the call returns at once with the
    // dialog's result and never waits on a user.
    int execDialog(QDialog& dialog) override {
        dialog.show();
        if (auto* prompt = qobject_cast<TFValida*>(&dialog)) {
            prompt->EdtCodigo->setText(QStringLiteral("12345678"));
            prompt->BtnTrocarCod->click();
        } else if (auto* dados = qobject_cast<TFFimAFim*>(&dialog)) {
            dados->EdtCNPJContrib2->setDigits(QStringLiteral("11222333000181"));
            dados->BtnOk->click();
        }
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    }
    void openLocalFile(const QString&) override {}
};

PageDriver::PageDriver()
    : m_device(std::make_shared<BenchDevice>()), m_prompter(std::make_unique<BenchPrompter>()) {
    const QString program = m_dir.filePath(QStringLiteral("mfe-kodra"));
    StartOptions options{program,
                         {QStringLiteral("/ADMIN")},
                         m_prompter.get(),
                         [program](const QString& file) -> std::optional<TEXEVersionData> {
                             if (file != program) return GetEXEVersionData(file);
                             TEXEVersionData v;
                             v.FileVersion = QStringLiteral("2.0.0.0");
                             return v;
                         },
                         m_device,
                         tabelaDePaginas(),
                         {},
                         {}};
    m_window = std::make_unique<TFAtivacao>(options);
    m_window->show();
    // Opens the tests page; processEvents lets it be laid out before page() or a press uses it.
    m_window->findChild<QPushButton*>(QStringLiteral("BtnTestefimafim"))->click();
    QApplication::processEvents();
}

PageDriver::~PageDriver() = default;

PaginaTeste& PageDriver::page() {
    return *m_window->pagina<PaginaTeste>();
}

double PageDriver::pressUntilShown(QPushButton* button, const QByteArray& afterSession, double* toCall) {
    m_device->afterSession = afterSession;
    QElapsedTimer timer;
    timer.start();
    // A copy of a started QElapsedTimer keeps its start, so the device's reading and ms below
    // count from the same instant.
    m_device->clock = timer;
    button->click();
    QApplication::processEvents();
    m_window->grab();  // paints every visible widget, the memo with its lines among them
    // Read after grab, so the time includes painting the result.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (toCall) *toCall = double(m_device->calledAtNs) / 1e6;
    return ms;
}
