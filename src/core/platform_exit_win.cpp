#include <windows.h>

#include <cstdlib>

#include "core/platform_exit.h"

namespace platform {

void endProcessNow(int status) {
    // Not ExitProcess: it would call every library's detach routine, and the stuck thread may hold
    // the loader lock or the library's own.
    TerminateProcess(GetCurrentProcess(), UINT(status));
    std::_Exit(status);  // not reached
}

}  // namespace platform
