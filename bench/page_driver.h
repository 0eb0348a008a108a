#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

class PaginaTeste;
class QPushButton;
class TFAtivacao;
class BenchDevice;
class BenchPrompter;

// The main window of an administrator start, in a folder of its own, with its tests page open:
// the device answers at once with a fixed text, and every prompt is answered as a user would
// (activation code, the taxpayer's CNPJ, OK to each message).
class PageDriver {
public:
    PageDriver();
    ~PageDriver();

    PaginaTeste& page();
    TFAtivacao& window() { return *m_window; }
    QString folder() const { return m_dir.path(); }

    // Presses the button with the device set to answer `afterSession` (the response after its
    // session field), then paints the window. Milliseconds from the press until the window is
    // painted with the result; *toCall gets those until the device was called.
    double pressUntilShown(QPushButton* button, const QByteArray& afterSession, double* toCall = nullptr);

private:
    QTemporaryDir m_dir;
    std::shared_ptr<BenchDevice> m_device;
    std::unique_ptr<BenchPrompter> m_prompter;
    std::unique_ptr<TFAtivacao> m_window;
};
