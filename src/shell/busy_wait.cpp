/*
 * Runs a blocking call on a new thread while a nested event loop on the calling thread keeps
 * painting and ticking. An application-wide event filter, installed for the call's duration, drops
 * user input and refuses window closes. The loop quits when the thread finishes, and the result is
 * returned only after the thread has been joined and deleted.
 */
#include "shell/busy_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

// Swallows input while installed; painting, timers and window-system events go on.
class InputBlocker : public QObject {
public:
    // Installed on the application object, so it sees the events of every window; the destructor
    // removes it when the call returns.
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            case QEvent::Close:
                // Closing the window mid-call would tear down what the call reports to.
                event->ignore();
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }
};

}  // namespace

QByteArray runWhileBlockingInput(const std::function<QByteArray()>& work,
                                 const std::function<void(int)>& tick) {
    QByteArray result;
    InputBlocker blocker;
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer ticker;
    ticker.setInterval(1000);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Rounded to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
        if (tick) tick(int((elapsed.elapsed() + 500) / 1000));
    });
    QThread* worker = QThread::create([&] { result = work(); });
    // finished is emitted on the worker thread, so the quit reaches loop through the calling
    // thread's event queue.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    ticker.start();
    worker->start();
    loop.exec(QEventLoop::AllEvents);
    // The lambda writes result by reference, so the thread must have ended before result is
    // returned and the QThread is deleted.
    worker->wait();
    delete worker;
    return result;
}
