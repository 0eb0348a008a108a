/*
 * Windows side of the platform layer: fixed names, hidden reading from the console, entry stamps
 * from the folder listing, reading, creating and replacing files, COM set-up for a thread, and
 * version strings from an executable's resources. A read opens the name once and refuses anything
 * not on a disk, folders and, when links are not followed, links. It reopens a cloud or
 * deduplicated file the usual way to reach its content, and checks that it is the same file. New
 * files are made with CREATE_NEW and deleted again on failure; a replacement goes through
 * MoveFileExW.
 */
#include <objbase.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <utility>

#include "core/platform.h"
#include "core/platform_handle_win.h"
#include "core/platform_read.h"
#include "core/platform_reparse_win.h"

namespace platform {

QString driverLibraryFileName() {
    return QStringLiteral("mfe.dll");
}

// There are no mode bits to look at: reading by others rests with the file's access list, so the
// answer is always false.
bool othersMayRead(const QString&) {
    return false;
}

// GetConsoleMode fails on a pipe or a file, and then there is no prompt and no echo change. On a
// console, only echo is turned off, and the saved mode is restored after the line.
std::optional<QString> readHiddenLine(const QString& prompt) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode) != 0;
    if (console) {
        const std::wstring text = prompt.toStdWString();
        DWORD written = 0;
        WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), text.c_str(), DWORD(text.size()), &written, nullptr);
        SetConsoleMode(input, mode & ~DWORD(ENABLE_ECHO_INPUT));
    }
    std::wstring line;
    bool ended = true;
    for (;;) {
        wchar_t ch = 0;
        DWORD read = 0;
        const BOOL ok = console ? ReadConsoleW(input, &ch, 1, &read, nullptr)
                                : ReadFile(input, &ch, sizeof(char), &read, nullptr);
        // A failed read, or one that returns nothing, ends the line. ended stays true only when
        // that happens before any character, giving nullopt; a bare Enter gives an empty string.
        if (!ok || read == 0) break;
        ended = false;
        if (ch == L'\n') break;
        // Carriage returns are dropped wherever they come, not only just before the newline.
        if (ch != L'\r') line.push_back(ch);
    }
    if (console) {
        SetConsoleMode(input, mode);
        DWORD written = 0;
        // The Enter that was not echoed is written as CR LF, so the next output starts on a new
        // line.
        WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), L"\r\n", 2, &written, nullptr);
    }
    if (ended) return std::nullopt;
    return QString::fromStdWString(line);
}

// Empty: there is no fixed folder on Windows.
QString localDriverLibraryFolder() {
    return {};
}

// A fixed folder on drive C, not under the user's profile.
QString defaultIntegradorRoot() {
    return QStringLiteral("C:\\Integrador");
}

namespace {

using detail::Handle;

// Qt paths use forward slashes; the Windows calls are given backslashes.
std::wstring nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// ERROR_INVALID_NAME and ERROR_DIRECTORY count as Missing too, since nothing can be under such a
// name.
ReadStatus statusOfError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY:
            return ReadStatus::Missing;
        default:
            return ReadStatus::Failed;
    }
}

// A FILETIME (100 ns units) in nanoseconds.
qint64 nanoseconds(const FILETIME& time) {
    // Example: high 0 and low 10 are 10 units of 100 ns, which gives 1000 ns.
    return ((qint64(time.dwHighDateTime) << 32) | qint64(time.dwLowDateTime)) * 100;
}

// The volume serial and the 64-bit file index together name one file, so handles equal in all
// three are on the same file.
bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

// The entry is looked at through its listing, so a link is stamped as itself. A junction is both
// link and folder, and it comes out as SymLink because link is tested first. changedNs is filled
// from the creation time.
EntryStamp entryStamp(const QString& path) {
    const reparse::Entry entry = reparse::lookAt(nativePath(path));
    if (!entry.exists) return {};
    EntryStamp stamp;
    stamp.type = entry.link ? EntryType::SymLink : entry.folder ? EntryType::Other : EntryType::Regular;
    stamp.size = (qint64(entry.data.nFileSizeHigh) << 32) | qint64(entry.data.nFileSizeLow);
    stamp.modifiedNs = nanoseconds(entry.data.ftLastWriteTime);
    stamp.changedNs = nanoseconds(entry.data.ftCreationTime);
    return stamp;
}

BoundedRead readRegularFile(const QString& path, qint64 maxBytes, const ReadOptions& options) {
    BoundedRead result;
    const std::wstring name = nativePath(path);
    // Backup semantics let a folder be opened, so that it is told apart from a missing file.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link as itself, so that it can be refused below.
    if (!options.followLink) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    // Other readers may share the file; a writer may not, so a file still being written is not read.
    Handle file(
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!file.valid()) {
        result.status = statusOfError(GetLastError());
        return result;
    }
    // Pipes, consoles and devices are no disk files.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return result;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        result.status = ReadStatus::Folder;
        return result;
    }
    // Stays invalid unless a non-link reparse point has to be reopened; when valid, the read goes
    // through it.
    Handle content(INVALID_HANDLE_VALUE);
    if (!options.followLink && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // Only with followLink false is the handle on the entry itself; with links followed, the
        // open has already resolved them.
        if (reparse::isLink(file.get(), info.dwFileAttributes)) {
            result.status = ReadStatus::NotRegular;  // a link, opened as itself
            return result;
        }
        // A cloud or deduplicated file: its filter supplies the content, which the handle on the
        // reparse point itself does not show. Opened again the usual way, it must be the same file.
        content.reset(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!content.valid()) {
            result.status = statusOfError(GetLastError());
            return result;
        }
        BY_HANDLE_FILE_INFORMATION again{};
        // The reopened handle must be a disk file with the same volume and file index as the
        // first, and no folder; anything else is NotRegular.
        if (GetFileType(content.get()) != FILE_TYPE_DISK ||
            !GetFileInformationByHandle(content.get(), &again) || !sameFile(info, again) ||
            (again.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            result.status = ReadStatus::NotRegular;  // something else under the name meanwhile
            return result;
        }
        // The reopened handle's size and attributes are the ones used from here on.
        info = again;
    }
    const HANDLE reading = content.valid() ? content.get() : file.get();
    const qint64 size = (qint64(info.nFileSizeHigh) << 32) | qint64(info.nFileSizeLow);
    // Each read asks for at most 1 << 30 bytes, so the count fits a DWORD. A failed ReadFile gives
    // -1, and a read of 0 marks the end.
    return detail::readOpenFile(size, maxBytes, options, [reading](char* buffer, qint64 length) {
        DWORD got = 0;
        if (!ReadFile(reading, buffer, DWORD(qMin<qint64>(length, 1 << 30)), &got, nullptr))
            return qint64(-1);
        return qint64(got);
    });
}

// ownerOnly goes unused, and the folder's access list applies. Share mode 0 keeps any other opener
// out until the handle is closed.
NewFileResult writeNewFile(const QString& path, const QByteArray& bytes, bool, QString* error) {
    const std::wstring name = nativePath(path);
    // CREATE_NEW refuses any existing entry, a link included. The folder's access list applies.
    Handle file(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD reason = GetLastError();
        if (reason == ERROR_FILE_EXISTS || reason == ERROR_ALREADY_EXISTS) return NewFileResult::Exists;
        if (error) *error = qt_error_string(int(reason));
        return NewFileResult::Failed;
    }
    // The error code is kept before close and DeleteFileW can change it, and the partial file is
    // then deleted.
    auto fail = [&] {
        const DWORD reason = GetLastError();
        file.close();
        DeleteFileW(name.c_str());
        if (error) *error = qt_error_string(int(reason));
        return NewFileResult::Failed;
    };
    qsizetype written = 0;
    // At most 1 << 30 bytes go per WriteFile call, and a partial write goes on from where it
    // stopped.
    while (written < bytes.size()) {
        const DWORD chunk = DWORD(qMin<qint64>(bytes.size() - written, 1 << 30));
        DWORD put = 0;
        if (!WriteFile(file.get(), bytes.constData() + written, chunk, &put, nullptr)) return fail();
        written += put;
    }
    if (!FlushFileBuffers(file.get())) return fail();
    // When close fails, fail's own close finds the handle already given up and does nothing, so
    // only the delete and the message remain.
    if (!file.close()) return fail();
    return NewFileResult::Written;
}

// MOVEFILE_WRITE_THROUGH makes the call return only once the move is on the disk.
bool replaceFile(const QString& from, const QString& to, QString* error) {
    // Replaces the entry named `to` itself; a link there is replaced, not followed.
    if (MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (error) *error = qt_error_string(int(GetLastError()));
    return false;
}

// Sets COM up on the calling thread as a single-threaded apartment; finishDeviceThread undoes it
// and must run on that same thread.
void prepareDeviceThread() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void finishDeviceThread() {
    CoUninitialize();
}

}  // namespace platform

// Everything comes from the file's version resource: no resource (size 0), or a copy that cannot
// be read, gives nothing.
std::optional<TEXEVersionData> GetEXEVersionData(const QString& fileName) {
    const std::wstring path = QDir::toNativeSeparators(fileName).toStdWString();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return std::nullopt;
    QByteArray buffer(int(size), '\0');
    if (!GetFileVersionInfoW(path.c_str(), 0, size, buffer.data())) return std::nullopt;
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT length = 0;
    // Only the first language and code page pair is used; fewer bytes than one pair give nothing.
    if (!VerQueryValueW(buffer.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < sizeof(Translation))
        return std::nullopt;
    const QString prefix = QStringLiteral("\\StringFileInfo\\%1%2\\")
                               .arg(translation->language, 4, 16, QLatin1Char('0'))
                               .arg(translation->codePage, 4, 16, QLatin1Char('0'));
    // A string missing from the resource comes back empty, not as a failure.
    auto value = [&](const char* name) {
        const std::wstring query = (prefix + QLatin1String(name)).toStdWString();
        wchar_t* text = nullptr;
        UINT chars = 0;
        if (VerQueryValueW(buffer.data(), query.c_str(), reinterpret_cast<void**>(&text), &chars) && text)
            return QString::fromWCharArray(text);
        return QString();
    };
    TEXEVersionData d;
    d.CompanyName = value("CompanyName");
    d.FileDescription = value("FileDescription");
    d.FileVersion = value("FileVersion");
    d.InternalName = value("InternalName");
    d.LegalCopyright = value("LegalCopyright");
    d.LegalTrademarks = value("LegalTrademarks");
    d.OriginalFileName = value("OriginalFileName");
    d.ProductName = value("ProductName");
    d.ProductVersion = value("ProductVersion");
    d.Comments = value("Comments");
    d.PrivateBuild = value("PrivateBuild");
    d.SpecialBuild = value("SpecialBuild");
    return d;
}
