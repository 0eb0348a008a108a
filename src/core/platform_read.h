#pragma once

#include <functional>

#include "core/platform.h"

// The part of reading a regular file that does not depend on the system, shared by the platform
// sources only.
namespace platform::detail {

// Reads at most `length` bytes into `buffer`: how many were read, 0 at the end of the file, a
// negative number on an error.
using ChunkReader = std::function<qint64(char* buffer, qint64 length)>;

// Reads a regular file already opened and looked at, whose size the system gave as `size`, as
// readRegularFile describes: whole up to maxBytes, its head beyond (when asked), never more than
// maxBytes + 1 bytes even when the file grows meanwhile. Sets Ok, TooLarge or Failed.
BoundedRead readOpenFile(qint64 size, qint64 maxBytes, const ReadOptions& options,
                         const ChunkReader& readChunk);

}  // namespace platform::detail
