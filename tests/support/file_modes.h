#pragma once

#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Whether anyone but the owner may read or write the file. Always false on Windows, whose access
// lists these tests do not look at.
inline bool openToOthers(const QString& path) {
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    return (QFile::permissions(path) & others) != 0;
}

// The mode bits of what the name stands for, not following a link; -1 when there is nothing (and
// always on Windows).
inline int modeBits(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
#else
    Q_UNUSED(path);
    return -1;
#endif
}

// The usual creation mask (022), so that a file created without care is readable by others.
inline void useTheUsualCreationMask() {
#ifdef Q_OS_UNIX
    ::umask(022);
#endif
}
