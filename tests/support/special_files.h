#pragma once

#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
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
