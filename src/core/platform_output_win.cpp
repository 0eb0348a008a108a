/*
 * Windows side of writing output. writeRegularFile opens or creates the named file without cutting
 * it, and refuses folders and anything that is not on a disk. It then writes, cuts and flushes
 * through that one handle. guardStandardStreams only reports whether standard output is missing.
 */
#include <windows.h>

#include <QDir>
#include <QFile>
#include <string>
#include <utility>

#include "core/platform_handle_win.h"
#include "core/platform_output.h"

namespace platform {

namespace {

using detail::Handle;

OutputResult failed(DWORD reason, QString* error) {
    if (error) *error = qt_error_string(int(reason));
    return OutputResult::Failed;
}

}  // namespace

// ownerOnly goes unused: a new file takes the folder's access list, and an existing one keeps its
// own. The attribute look sends a folder back before anything is opened.
OutputResult writeRegularFile(const QString& path, const QByteArray& bytes, bool, QString* error) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // INVALID_FILE_ATTRIBUTES (nothing there, or no access) is no refusal here: CreateFileW below
    // then creates the file or reports the error.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return OutputResult::Folder;
    // OPEN_ALWAYS: nothing is cut before the handle shows a file on a disk. Links are followed; the
    // folder's access list applies to a new file.
    Handle file(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    // GetLastError is read at once, before another call can overwrite it, and qt_error_string
    // turns it into the message.
    if (!file.valid()) return failed(GetLastError(), error);
    // Consoles, pipes and devices (CON, NUL, COM1) are no disk files.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return OutputResult::NotRegular;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return failed(GetLastError(), error);
    // A second look through the handle catches a folder that came under the name after the
    // attribute look.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return OutputResult::Folder;
    qsizetype written = 0;
    while (written < bytes.size()) {
        // WriteFile takes a DWORD count, so at most 1 << 30 bytes (1 GiB) go per call: 3 GiB take
        // three calls. A partial write moves `written` only by `put`, and the loop goes on from
        // there.
        const DWORD chunk = DWORD(qMin<qint64>(bytes.size() - written, 1 << 30));
        DWORD put = 0;
        if (!WriteFile(file.get(), bytes.constData() + written, chunk, &put, nullptr))
            return failed(GetLastError(), error);
        written += put;
    }
    // The handle's position is just past the last byte written, so the end set here is
    // bytes.size(): an old 100-byte file written with 40 bytes keeps 40.
    if (!SetEndOfFile(file.get())) return failed(GetLastError(), error);
    // Flushed before closing, so data that did not reach the disk is reported as Failed and not
    // lost quietly.
    if (!FlushFileBuffers(file.get())) return failed(GetLastError(), error);
    if (!file.close()) return failed(GetLastError(), error);
    return OutputResult::Written;
}

// Nothing is reopened on Windows: this only tells whether the process has no standard output,
// either no handle (nullptr) or an invalid one.
bool guardStandardStreams() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output == nullptr || output == INVALID_HANDLE_VALUE;
}

}  // namespace platform
