/*
 * Ends the process with _exit: no atexit handler, no static destructor, no stdio flush.
 */
#include <unistd.h>

#include "core/platform_exit.h"

namespace platform {

void endProcessNow(int status) {
    _exit(status);
}

}  // namespace platform
