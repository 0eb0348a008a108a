/*
 * Holds the platform-independent part of bounded file reading and the embedded build version.
 * readOpenFile takes the size a caller found on an open handle and a chunk reader, and decides
 * from that size and the bytes actually read whether the result is Ok, TooLarge or Failed.
 */
#include "core/platform.h"
#include "core/platform_read.h"

QString buildVersion() {
    return QStringLiteral(MFE_BUILD_VERSION);
}

namespace platform::detail {

namespace {

// Reads until the end of the file or until `limit` bytes are in; false on a read error.
bool readUpTo(const ChunkReader& readChunk, qint64 limit, qint64 expected, QByteArray* out) {
    // One byte more than expected, so growth is noticed; with limit maxBytes + 1 a read never
    // passes that. Example: expected 10, limit 4097 → 11 bytes.
    QByteArray bytes(qsizetype(qMin(limit, expected + 1)), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= limit) break;
            // The file grew while it was read.
            bytes.resize(qsizetype(qMin<qint64>(limit, qint64(filled) * 2 + 4096)));
        }
        const qint64 n = readChunk(bytes.data() + filled, bytes.size() - filled);
        if (n < 0) return false;
        if (n == 0) break;
        filled += qsizetype(n);
    }
    bytes.truncate(filled);
    *out = std::move(bytes);
    return true;
}

}  // namespace

BoundedRead readOpenFile(qint64 size, qint64 maxBytes, const ReadOptions& options,
                         const ChunkReader& readChunk) {
    BoundedRead result;
    result.size = size;
    // The size alone decides: only the optional head is read, and a failed head read leaves no
    // bytes.
    if (size > maxBytes) {
        result.status = ReadStatus::TooLarge;
        if (options.headWhenTooLarge > 0 &&
            !readUpTo(readChunk, options.headWhenTooLarge, options.headWhenTooLarge, &result.bytes))
            result.bytes.clear();
        return result;
    }
    QByteArray bytes;
    if (!readUpTo(readChunk, maxBytes + 1, size, &bytes)) {
        result.status = ReadStatus::Failed;
        return result;
    }
    // The file grew past maxBytes while it was read; the larger of the two sizes is reported.
    if (bytes.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.size = qMax<qint64>(size, bytes.size());
        if (options.headWhenTooLarge > 0) result.bytes = bytes.left(qsizetype(options.headWhenTooLarge));
        return result;
    }
    result.status = ReadStatus::Ok;
    // The bytes actually read, which differs from the handle's size when the file shrank or grew
    // meanwhile.
    result.size = bytes.size();
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace platform::detail
