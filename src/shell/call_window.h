#pragma once

#include <QString>
#include <memory>

class DeviceAccess;
class Resposta;

// What the call sequence needs from the window around it: the access check, the device behind the
// access mode, the waiting state and the status line, and where the answer and the tax authority's
// message go. The main window implements it; a test or another front end may give its own.
class CallWindow {
public:
    virtual ~CallWindow() = default;

    // False when no call may go now; the reason has been shown.
    virtual bool checkAccess() = 0;
    // The device behind the current access mode, kept alive by the call for as long as it runs.
    virtual std::shared_ptr<DeviceAccess> currentDevice() = 0;
    // On while a call runs: the wait cursor and nothing else in the window can be clicked.
    virtual void setWaiting(bool waiting) = 0;
    // The device has worked this many seconds.
    virtual void showWaitSeconds(int seconds) = 0;
    virtual void mostrastatus(const QString& text) = 0;
    // The device answered: the response and the session number it was called with.
    virtual void answered(const Resposta& resposta) = 0;
    // The user asked to close while a call ran; the window is closed once the device has answered.
    virtual bool closeRequested() const = 0;
    virtual void closeNow() = 0;
    // The tax authority's message carried by a response.
    virtual void MostraMSefaz(const QString& text) = 0;
};
