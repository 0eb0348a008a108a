#pragma once

#include <functional>
#include <memory>

#include "device/device_request.h"
#include "operations/chamada.h"

class DeviceAccess;
class Resposta;
class CallWindow;

// How one operation departs from the common road.
struct CallOptions {
    bool checkAccess = true;          // a few operations go without the access check
    bool MostraMSefaz = true;         // show the tax authority's message after the reading
    bool statusAfterReading = false;  // the network operations write the status line last
};

// The road every device operation takes in the window: access check, a new session number, wait
// cursor, the device call on the device thread (driver library or Integrador, whichever the access
// mode names), normal cursor, session field and status line; then the operation's reading of the
// response and the tax authority's message. The number, the journaled call and the decoding are the
// common call's (operations/chamada.h). No second call starts while one is running.
class CallSequence {
public:
    using Leitura = std::function<void(const Resposta&)>;

    explicit CallSequence(CallWindow& window);
    ~CallSequence();

    // Runs the request; when it was called, hands the response to the window and runs the reading
    // over it (not when the window is closing). False when nothing was called: the access check
    // refused (its message has been shown), another call is still running or the window is closing.
    bool run(const DeviceRequest& request, const CallOptions& options, const Leitura& leitura);

    // The window's call for an operation that makes its own calls and reads each answer itself (the
    // folder send, the report): each call takes the road of run() with no reading. It gives nothing
    // when no call was made or the window is closing, and from then on calls nothing again (the access
    // check has said why once).
    Chamada chamada(const CallOptions& options);

    bool emCurso() const;
    // The user asked to close the window while a call ran: no call starts any more, and an
    // operation that makes several stops after the one in progress.
    bool fechando() const;

    // Shows the SEFAZ window when the response carries a code of the tax authority.
    void MostraMSefaz(const Resposta& resposta);

private:
    CallWindow& m_window;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
