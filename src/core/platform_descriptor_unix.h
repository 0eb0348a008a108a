#pragma once

#include <unistd.h>

#include <QByteArray>
#include <cerrno>
#include <utility>

// An open file descriptor that is closed when it goes out of scope, and writing to one; shared by
// the Unix platform sources only.
namespace platform::detail {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; false when the system reports an error (a write that did not reach the file).
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Writes all the bytes, going on after an interrupted or partial write. False on an error, with
// errno telling why.
inline bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        written += n;
    }
    return true;
}

}  // namespace platform::detail
