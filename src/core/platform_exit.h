#pragma once

// Ending the process at once, for a program whose device call never came back.
namespace platform {

// Ends the process now with `status`, running no exit handler and no destructor: a thread stuck
// in a driver library call must neither keep the process alive nor have the library freed under
// it. Whatever the caller must say is flushed before.
[[noreturn]] void endProcessNow(int status);

}  // namespace platform
