#include <windows.h>

#include <QDir>
#include <string>

#include "core/platform_own_file.h"

namespace platform {

OwnFileState ownFileState(const QString& path) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(name.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD reason = GetLastError();
        return reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND ? OwnFileState::Missing
                                                                                : OwnFileState::Refused;
    }
    FindClose(search);
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return OwnFileState::Refused;
    // A reparse point that stands for another name (a symbolic link, a junction, a mount point) is a
    // link; others (cloud and deduplicated files) are ordinary files.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(found.dwReserved0))
        return OwnFileState::Refused;
    return OwnFileState::Regular;
}

bool keepOwnerOnly(const QString& path) {
    return ownFileState(path) == OwnFileState::Regular;
}

}  // namespace platform
