/*
 * Installs an application-wide event filter that, at the first paint event sent to any widget,
 * queues one report. The report prints one line on standard output (wall clock, processor time,
 * peak memory) and quits the application.
 */
#include "startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "cpu_time.h"
#include "process_memory.h"

namespace {

void report() {
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    std::printf("%lld %lld %lld\n", static_cast<long long>(now.count()),
                static_cast<long long>(processCpuTime().count()), static_cast<long long>(peakMemoryKib()));
    // Flushed, so the parent reading the pipe gets the line even though the process quits right
    // after.
    std::fflush(stdout);
    QCoreApplication::quit();
}

// The whole window is painted in one pass; the report is queued behind it, so it comes after the pass.
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            QMetaObject::invokeMethod(qApp, &report, Qt::QueuedConnection);
        }
        // Returning false lets the paint event still reach its widget.
        return false;
    }

private:
    bool m_seen = false;
};

}  // namespace

void quitAfterFirstPaint(QApplication& app) {
    // The filter has the application as its parent, so the application deletes it.
    app.installEventFilter(new FirstPaint(&app));
}
