#pragma once

#include <QList>
#include <QString>

#include "device/mfe_function.h"
#include "core/response_fields.h"

class TFAtivacao;

// The road every device operation takes: access check, wait cursor, a new session number, the
// device call (driver library or Integrador, whichever the access mode names), normal cursor,
// session field and status line; afterwards the tax authority's message of the response.
class CallSequence {
public:
    struct Options {
        bool checkAccess = true;  // a few operations go without the access check
        bool showStatus = true;   // the network operations write the status line themselves, later
    };

    explicit CallSequence(TFAtivacao& window) : m_window(window) {}

    // Runs the call and leaves its response in Retorno. False when the access check refused (its
    // message has been shown) and nothing was called.
    bool run(MfeFunction function, const QList<MfeArg>& args, Options options);
    bool run(MfeFunction function, const QList<MfeArg>& args) { return run(function, args, Options{}); }

    // Shows the SEFAZ window when the response carries a code of the tax authority.
    void MostraMSefaz(const CamposRetorno& campos);

private:
    TFAtivacao& m_window;
};

// Arguments for a device call: texts go to the device in the ANSI code page.
MfeArg textArg(const QString& text);
inline MfeArg intArg(std::int32_t value) {
    return value;
}
