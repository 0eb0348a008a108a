#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <string>

#include "core/platform.h"

namespace platform {

QString driverLibraryFileName() {
    return QStringLiteral("libmfe.so");
}

bool othersMayRead(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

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
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    bool ended = true;
    for (int c; (c = std::fgetc(stdin)) != EOF;) {
        ended = false;
        if (c == '\n') break;
        line.push_back(char(c));
    }
    if (hidden) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    if (ended) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    QString text = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    std::fill(line.begin(), line.end(), '\0');
    return text;
}

QString localDriverLibraryFolder() {
    return QStringLiteral("/usr/local/lib/mfe-kodra");
}

QString defaultIntegradorRoot() {
    return QDir::homePath() + QStringLiteral("/Integrador");
}

namespace {

qint64 nanoseconds(const struct timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

QMutex& creationMaskMutex() {
    static QMutex mutex;
    return mutex;
}

}  // namespace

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

BoundedRead readRegularFile(const QString& path, qint64 maxBytes) {
    BoundedRead result;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ELOOP ? ReadStatus::NotRegular : ReadStatus::Failed;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        result.status = ReadStatus::NotRegular;
        return result;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // The file may grow while it is read: never more than one byte past the bound.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) break;
            bytes.resize(qMin<qint64>(maxBytes + 1, qint64(filled) * 2 + 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        filled += n;
    }
    ::close(fd);
    if (filled > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    bytes.truncate(filled);
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

bool restrictToOwner(const QString& path) {
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

OwnerOnlyCreation::OwnerOnlyCreation() {
    creationMaskMutex().lock();
    previous_ = unsigned(::umask(S_IRWXG | S_IRWXO));
}

OwnerOnlyCreation::~OwnerOnlyCreation() {
    ::umask(mode_t(previous_));
    creationMaskMutex().unlock();
}

void prepareDeviceThread() {}
void finishDeviceThread() {}

}  // namespace platform

std::optional<TEXEVersionData> GetEXEVersionData(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) return std::nullopt;
    const QString resolved = info.canonicalFilePath();
    TEXEVersionData data;
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (!self.isEmpty() && resolved == self) {
        data.FileVersion = buildVersion();
        data.ProductVersion = data.FileVersion;
        data.ProductName = QCoreApplication::applicationName();
        return data;
    }
    static const QRegularExpression versionSuffix(QStringLiteral("\\.so\\.(\\d+(?:\\.\\d+)*)$"));
    const auto match = versionSuffix.match(QFileInfo(resolved).fileName());
    if (!match.hasMatch()) return std::nullopt;
    data.FileVersion = match.captured(1);
    data.ProductVersion = data.FileVersion;
    return data;
}
