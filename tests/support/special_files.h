#pragma once

#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

// A named pipe with no writer: opening it for reading the ordinary way waits for one forever.
inline bool makeFifo(const QString& path) {
#ifdef Q_OS_UNIX
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

// A character device with the null device's numbers and the given mode; only root may make one.
inline bool makeDeviceNode(const QString& path, int mode) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    return ::mknod(name.constData(), S_IFCHR | mode_t(mode), makedev(1, 3)) == 0 &&
           ::chmod(name.constData(), mode_t(mode)) == 0;
#else
    Q_UNUSED(path);
    Q_UNUSED(mode);
    return false;
#endif
}

inline bool isRoot() {
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// Puts under `path` what a program's file must never be read as: "pipe", "link to a pipe" (the
// pipe beside it), "link to /dev/zero", or else ("too large") a sparse file that starts with
// `content` and is `size` bytes long. False when it could not be made.
inline bool makeUnreadableFile(const QString& path, const QString& kind, const QByteArray& content,
                               qint64 size) {
    if (kind == QLatin1String("pipe")) return makeFifo(path);
    if (kind == QLatin1String("link to a pipe")) {
        const QString pipe = path + QStringLiteral(".pipe");
        return makeFifo(pipe) && QFile::link(pipe, path);
    }
    if (kind == QLatin1String("link to /dev/zero")) return QFile::link(QStringLiteral("/dev/zero"), path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.resize(size);
}
