#pragma once

#include <QByteArray>
#include <QThread>
#include <functional>
#include <memory>

// The one thread every device call runs on, for the whole run: a maker's driver may keep state
// bound to the thread that first called it (on Windows, COM is initialised on it once).
//
// run() hands one call to the thread and waits for it in a local event loop, so the calling
// (user-interface) thread keeps painting; tick is called about once a second with the seconds
// waited so far. Whatever the call throws comes back as a one-field response text naming the
// failure. One call at a time: run() is not re-entered while a call is running.
class DeviceThread {
public:
    DeviceThread();
    ~DeviceThread();  // waits for a running call to return, then ends the thread
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

    QByteArray run(const std::function<QByteArray()>& work, const std::function<void(int)>& tick);
    bool running() const { return m_running; }

    // The response text for a call that threw; what is the exception's own text, if any.
    static QByteArray failureText(const char* what);

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_worker;  // lives in m_thread; runs the calls
    bool m_running = false;
};
