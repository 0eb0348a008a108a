// Loaded into the installed program (LD_PRELOAD) by the packaging check: answers the first-start
// message, chooses DLL mode as a new user would, asks the device with "MFE - KODRA" and ends the
// program with the status it shows: exit code 0 for "MFE em operação", 1 for any other status or a
// message after the query, 2 when no status came in time. Every message and the status are printed on
// standard output.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FAtivacao") && w->isVisible()) return w;
    return nullptr;
}

// A click delivered by the event loop: a message it opens runs its own loop, in which this probe's
// timer must still turn.
void later(QAbstractButton* button) {
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

class Probe : public QObject {
public:
    Probe() {
        m_clock.start();
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Probe::step);
        timer->start(50);
    }

private:
    void step() {
        if (m_done) return;
        if (m_clock.elapsed() > 30000) return finish(2, QStringLiteral("sem status"));
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            say(QStringLiteral("mensagem: ") + box->text().simplified());
            later(box->buttons().first());
            // The query answers on the page; a message after it is a failure.
            if (m_asked) finish(1, QStringLiteral("mensagem após a consulta"));
            return;
        }
        QWidget* window = mainWindow();
        if (!window) return;
        if (!m_asked) {
            for (QRadioButton* item : window->findChildren<QRadioButton*>())
                if (item->text() == QLatin1String("DLL") && !item->isChecked()) later(item);
            if (auto* button = window->findChild<QPushButton*>(QStringLiteral("BtnPrincipal"))) {
                later(button);
                m_asked = true;
            }
            return;
        }
        auto* status = window->findChild<QLabel*>(QStringLiteral("lbloperante"));
        if (status && status->isVisible() && !status->text().isEmpty())
            finish(status->text() == QStringLiteral("MFE em operação") ? 0 : 1, status->text());
    }

    void finish(int code, const QString& status) {
        m_done = true;
        say(QStringLiteral("status: ") + status);
        QCoreApplication::exit(code);
    }

    QElapsedTimer m_clock;
    bool m_asked = false;
    bool m_done = false;
};

void startProbe() {
    // Runs while the application is being built: start once its event loops turn.
    QMetaObject::invokeMethod(
        qApp, [] { new Probe; }, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
