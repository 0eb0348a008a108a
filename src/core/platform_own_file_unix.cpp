#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "core/platform_descriptor_unix.h"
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
    const detail::Descriptor fd(::open(QFile::encodeName(path).constData(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 077) == 0 || ::fchmod(fd.get(), 0600) == 0;
}

}  // namespace platform
