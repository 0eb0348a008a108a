/*
 * Keeps one long-lived worker thread with a QObject living on it. run() posts the call to that
 * object, which turns any exception into a failure text and posts completion back to a receiver on
 * the caller's thread. The caller pumps events until that completion arrives, while a one-second
 * ticker reports the elapsed time. Platform setup and teardown run on the worker thread as it
 * starts and finishes.
 */
#include "shell/device_thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <exception>

#include "core/ansi_codec.h"
#include "core/platform.h"

DeviceThread::DeviceThread() : m_worker(std::make_unique<QObject>()) {
    m_thread.setObjectName(QStringLiteral("mfe-device"));
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::started, m_worker.get(), [] { platform::prepareDeviceThread(); });
    QObject::connect(
        &m_thread, &QThread::finished, m_worker.get(), [] { platform::finishDeviceThread(); },
        Qt::DirectConnection);
    m_thread.start();
}

DeviceThread::~DeviceThread() {
    m_thread.quit();
    m_thread.wait();
    // The worker object is deleted only after its thread has stopped.
    m_worker.reset();
}

QByteArray DeviceThread::failureText(const char* what) {
    QString text = QStringLiteral("Falha na chamada ao MFE");
    if (what && *what) text += QStringLiteral(": ") + QString::fromLocal8Bit(what);
    // Pipes are stripped, so "a|b" becomes "ab" and the failure stays a single field; a period is
    // appended.
    return ansi::fromUnicode(text.remove(QLatin1Char('|')) + QLatin1Char('.'));
}

QByteArray DeviceThread::run(const std::function<QByteArray()>& work, const std::function<void(int)>& tick) {
    struct Job {
        std::function<QByteArray()> work;
        QByteArray result;
        bool done = false;
    };
    auto job = std::make_shared<Job>();
    job->work = work;
    m_running = true;

    QObject receiver;  // on this thread: the call's end is posted to it
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer ticker;
    ticker.setInterval(1000);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (tick) tick(int((elapsed.elapsed() + 500) / 1000));
    });
    ticker.start();

    QMetaObject::invokeMethod(
        m_worker.get(),
        [job, &receiver] {
            try {
                job->result = job->work();
            } catch (const std::exception& e) {
                job->result = failureText(e.what());
            } catch (...) {
                job->result = failureText(nullptr);
            }
            // The receiver lives until this event reaches it: the wait below only ends on it.
            QMetaObject::invokeMethod(
                &receiver, [job] { job->done = true; }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    // Not a nested exec(): an application told to quit meanwhile would end that loop at once.
    while (!job->done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_running = false;
    return job->result;
}
