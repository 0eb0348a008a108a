/*
 * Sets SIGXFSZ to be ignored, so a write over the file-size limit fails with EFBIG.
 */
#include <csignal>

#include "core/platform_signals.h"

namespace platform {

void ignoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
