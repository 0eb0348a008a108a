#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <utility>

#include "core/platform_descriptor_unix.h"
#include "core/platform_output.h"

namespace platform {

namespace {

using detail::Descriptor;

OutputResult failed(int reason, QString* error) {
    if (error) *error = qt_error_string(reason);
    return OutputResult::Failed;
}

OutputResult resultOfMode(mode_t mode) {
    if (S_ISREG(mode)) return OutputResult::Written;
    return S_ISDIR(mode) ? OutputResult::Folder : OutputResult::NotRegular;
}

// Makes sure the file has room for `length` bytes without changing it; false only when the
// system says there is no room (a system without the call, or a file system without it, passes).
bool reserve(int fd, qint64 length, int* reason) {
#ifdef __linux__
    if (length <= 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(length)) == 0) return true;
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
        *reason = errno;
        return false;
    }
#else
    Q_UNUSED(fd);
    Q_UNUSED(length);
    Q_UNUSED(reason);
#endif
    return true;
}

}  // namespace

OutputResult writeRegularFile(const QString& path, const QByteArray& bytes, bool ownerOnly, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at first, through links, so that a device is never even opened (opening some has
    // effects). Nothing there (or a link to nothing) is created below.
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        if (resultOfMode(st.st_mode) != OutputResult::Written) return resultOfMode(st.st_mode);
    } else if (errno != ENOENT) {
        return failed(errno, error);
    }
    // No O_TRUNC: nothing is changed before the handle shows a regular file. O_NONBLOCK: a pipe
    // swapped in after the look above does not hold the open.
    Descriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                         ownerOnly ? mode_t(0600) : mode_t(0666)));
    if (fd.get() < 0) {
        if (errno == EISDIR) return OutputResult::Folder;
        if (errno == ENXIO) return OutputResult::NotRegular;  // a pipe without a reader, a socket
        return failed(errno, error);
    }
    if (::fstat(fd.get(), &st) != 0) return failed(errno, error);
    if (resultOfMode(st.st_mode) != OutputResult::Written) return resultOfMode(st.st_mode);
    if (ownerOnly && (st.st_mode & 077) != 0 && ::fchmod(fd.get(), st.st_mode & 07700) != 0)
        return failed(errno, error);
    int reason = 0;
    if (!reserve(fd.get(), bytes.size(), &reason)) return failed(reason, error);
    if (!detail::writeAll(fd.get(), bytes)) return failed(errno, error);
    if (::ftruncate(fd.get(), off_t(bytes.size())) != 0) return failed(errno, error);
    if (::fsync(fd.get()) != 0) return failed(errno, error);
    if (!fd.close()) return failed(errno, error);
    return OutputResult::Written;
}

bool guardStandardStreams() {
    bool outputClosed = false;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) outputClosed = true;
        // The lowest free number is taken, which is this one when the lower ones are open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened > fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    return outputClosed;
}

}  // namespace platform
