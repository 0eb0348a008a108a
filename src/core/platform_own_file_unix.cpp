#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "core/platform_own_file.h"

namespace platform {

OwnFileState ownFileState(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? OwnFileState::Missing : OwnFileState::Refused;
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) return OwnFileState::Refused;
    return OwnFileState::Regular;
}

bool keepOwnerOnly(const QString& path) {
    // O_NONBLOCK and O_NOCTTY: whatever was swapped in under the name is opened without waiting and
    // without effect, then refused by the look through the descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform
