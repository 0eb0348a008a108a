/*
 * Unix side of the platform layer: fixed names and folders, reading a hidden line from the
 * terminal, entry stamps from lstat, and reading, creating and replacing files. A read looks at
 * the name with stat or lstat before opening, so a device is never opened. It then opens without
 * blocking and looks again through the descriptor before readOpenFile pulls the bytes. New files
 * are made with O_EXCL and removed again on any failure, and a replacement is one rename.
 * GetEXEVersionData gives the program's own build for its own executable, and otherwise the
 * numbers after .so. in a library's resolved name.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "core/platform.h"
#include "core/platform_descriptor_unix.h"
#include "core/platform_read.h"

namespace platform {

QString driverLibraryFileName() {
    return QStringLiteral("libmfe.so");
}

// stat follows a link, so the mode is that of the file it leads to, and a name that cannot be
// looked at counts as unreadable. Example: mode 0640 has S_IRGRP and gives true; 0600 gives false.
bool othersMayRead(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

// The prompt and the echo change apply only when standard input is a terminal; from a pipe the
// line is read as it comes. Echo is turned off only when the settings could be read, so that they
// can be put back exactly.
std::optional<QString> readHiddenLine(const QString& prompt) {
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    struct termios saved {};
    const bool hidden = terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    if (hidden) {
        struct termios quiet = saved;
        // Only ECHO is cleared, so the line is still ended by the user's Enter. TCSAFLUSH drops
        // input typed before the switch, so nothing typed ahead becomes the answer.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    // ended stays true only when input ends before any character. No input gives nullopt, while a
    // bare Enter gives an empty string.
    bool ended = true;
    for (int c; (c = std::fgetc(stdin)) != EOF;) {
        ended = false;
        if (c == '\n') break;
        line.push_back(char(c));
    }
    // The saved settings are put back, and a newline goes to stderr in place of the Enter that was
    // not echoed.
    if (hidden) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    if (ended) return std::nullopt;
    // Only a trailing carriage return is dropped: 'abc' followed by one becomes 'abc', while one
    // inside the line is kept.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    QString text = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    // The byte copy of the answer is overwritten once it has been converted; the returned QString
    // still holds the text.
    std::fill(line.begin(), line.end(), '\0');
    return text;
}

// A fixed absolute folder, the same for every user.
QString localDriverLibraryFolder() {
    return QStringLiteral("/usr/local/lib/mfe-kodra");
}

// Under the user's home folder: a home of /home/u gives /home/u/Integrador.
QString defaultIntegradorRoot() {
    return QDir::homePath() + QStringLiteral("/Integrador");
}

namespace {

using detail::Descriptor;

// Seconds and nanoseconds in one count: 2 s and 5 ns give 2000000005.
qint64 nanoseconds(const struct timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

// lstat looks at the entry itself, so a link is stamped as SymLink with its own size and times,
// never its target's. Any failure, a missing name included, gives a default stamp. changedNs is
// the status-change time, which also moves when the mode or link count changes; fileId is the
// inode number.
EntryStamp entryStamp(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    EntryStamp stamp;
    stamp.type = S_ISREG(st.st_mode)   ? EntryType::Regular
                 : S_ISLNK(st.st_mode) ? EntryType::SymLink
                                       : EntryType::Other;
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = nanoseconds(st.st_mtim);
    stamp.changedNs = nanoseconds(st.st_ctim);
    stamp.fileId = quint64(st.st_ino);
    return stamp;
}

namespace {

// The status of a file that could not be looked at or opened.
ReadStatus statusOfError(int error, bool followLink) {
    // ENOTDIR means a folder part of the path is a file, so nothing can be under the name.
    if (error == ENOENT || error == ENOTDIR) return ReadStatus::Missing;
    // With followLink true, ELOOP is a loop of links and counts as Failed.
    if (error == ELOOP && !followLink) return ReadStatus::NotRegular;  // O_NOFOLLOW met a link
    return ReadStatus::Failed;
}

// Only a regular file is Ok; a link seen by lstat, a pipe, a device or a socket is NotRegular.
ReadStatus statusOfMode(mode_t mode) {
    if (S_ISREG(mode)) return ReadStatus::Ok;
    return S_ISDIR(mode) ? ReadStatus::Folder : ReadStatus::NotRegular;
}

}  // namespace

BoundedRead readRegularFile(const QString& path, qint64 maxBytes, const ReadOptions& options) {
    BoundedRead result;
    const QByteArray name = QFile::encodeName(path);
    // Looked at first, so that a device is never even opened (opening some has effects).
    struct stat st {};
    // stat follows links and lstat does not, so with followLink false a link is refused here by
    // statusOfMode as NotRegular.
    if ((options.followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) {
        result.status = statusOfError(errno, options.followLink);
        return result;
    }
    if (statusOfMode(st.st_mode) != ReadStatus::Ok) {
        result.status = statusOfMode(st.st_mode);
        return result;
    }
    // O_NONBLOCK: a pipe swapped in after the look above does not hold the open; the look through
    // the descriptor then refuses it before anything is read.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (!options.followLink) flags |= O_NOFOLLOW;
    Descriptor fd(::open(name.constData(), flags));
    if (fd.get() < 0) {
        result.status = statusOfError(errno, options.followLink);
        return result;
    }
    if (::fstat(fd.get(), &st) != 0) return result;
    // The descriptor's own look decides. Whatever came under the name between the first look and
    // the open is judged here, before any byte is read.
    if (statusOfMode(st.st_mode) != ReadStatus::Ok) {
        result.status = statusOfMode(st.st_mode);
        return result;
    }
    // readOpenFile drives the reads and bounds the total. The lambda holds fd by reference, and fd
    // lives until readOpenFile returns.
    return detail::readOpenFile(qint64(st.st_size), maxBytes, options, [&fd](char* buffer, qint64 length) {
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, size_t(length));
            // An interrupted read is retried. Otherwise the count goes back as it is: 0 at the
            // end, -1 on an error.
            if (n >= 0 || errno != EINTR) return qint64(n);
        }
    });
}

// The mode is 0600 with ownerOnly and 0666 otherwise, each narrowed by the process's umask as open
// does. Exists is returned for any entry under the name.
NewFileResult writeNewFile(const QString& path, const QByteArray& bytes, bool ownerOnly, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL also refuses a symbolic link under the name, even one pointing nowhere.
    Descriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         ownerOnly ? mode_t(0600) : mode_t(0666)));
    if (fd.get() < 0) {
        if (errno == EEXIST) return NewFileResult::Exists;
        if (error) *error = qt_error_string(errno);
        return NewFileResult::Failed;
    }
    // errno is kept first, since close and unlink may change it. The half-written file is then
    // removed, so no partial copy stays under the name.
    auto fail = [&] {
        const int reason = errno;
        fd.close();
        ::unlink(name.constData());
        if (error) *error = qt_error_string(reason);
        return NewFileResult::Failed;
    };
    if (!detail::writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) return fail();
    // A failed close can mean data that never reached the file. The descriptor is already given
    // up, so only the name is removed, with the close's errno as the reason.
    if (!fd.close()) {
        const int reason = errno;
        ::unlink(name.constData());
        if (error) *error = qt_error_string(reason);
        return NewFileResult::Failed;
    }
    return NewFileResult::Written;
}

// Both names must be on one file system, or rename fails with EXDEV and `from` stays where it is.
// The swap is atomic: a reader sees the old file or the new one, never neither.
bool replaceFile(const QString& from, const QString& to, QString* error) {
    // rename() replaces the entry named `to` itself, whatever it is, and never follows a link.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    if (error) *error = qt_error_string(errno);
    return false;
}

// Nothing to set up or take down for a thread on Unix.
void prepareDeviceThread() {}
void finishDeviceThread() {}

}  // namespace platform

// A name that does not exist gives nothing. Links are resolved first, so a link libfoo.so leading
// to libfoo.so.1.2 is judged by libfoo.so.1.2.
std::optional<TEXEVersionData> GetEXEVersionData(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) return std::nullopt;
    const QString resolved = info.canonicalFilePath();
    TEXEVersionData data;
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // When the name resolves to this very program, the version is the build's own and the product
    // is the application name.
    if (!self.isEmpty() && resolved == self) {
        data.FileVersion = buildVersion();
        data.ProductVersion = data.FileVersion;
        data.ProductName = QCoreApplication::applicationName();
        return data;
    }
    // A shared library's version is what follows ".so." in its real name: numbers between dots.
    const QString name = QFileInfo(resolved).fileName();
    // The last .so. is taken, so libx.so.2.1 gives 2.1. Each dot-separated part must be one or
    // more digits: 2..1, 2.1a, or a name ending in .so. all give nothing.
    const qsizetype at = name.lastIndexOf(QLatin1String(".so."));
    if (at < 0) return std::nullopt;
    const QString version = name.mid(at + 4);
    const QStringList parts = version.split(QLatin1Char('.'));
    for (const QString& part : parts) {
        if (part.isEmpty()) return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    // For a library only the two versions are filled in; the other fields are left as constructed.
    data.FileVersion = version;
    data.ProductVersion = data.FileVersion;
    return data;
}
