#pragma once

// Signals a program sets aside at its start.
namespace platform {

// A write past the file-size limit (ulimit -f) fails with an error instead of ending the program
// (SIGXFSZ), so that a file that cannot grow is a failed write the program reports and survives.
// Nothing on Windows, which has no such signal.
void ignoreFileSizeSignal();

}  // namespace platform
