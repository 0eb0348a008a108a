/*
 * Does nothing: Windows has no file-size signal to set aside.
 */
#include "core/platform_signals.h"

namespace platform {

void ignoreFileSizeSignal() {}

}  // namespace platform
