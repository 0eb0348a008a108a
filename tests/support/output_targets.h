#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMetaType>
#include <QString>

#include "core/platform.h"
#include "support/special_files.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

// What a name given for output can hold: the cases a writer of user-named files must tell apart.
enum class OutputTarget {
    Regular,        // a regular file with an older, longer content
    Missing,        // nothing
    LinkToRegular,  // a symbolic link to a regular file (beside it, "<name>.alvo")
    LinkToNothing,  // a symbolic link to a name where nothing is yet
    Fifo,           // a named pipe
    CharDevice,     // a character device with the null device's numbers (made with mknod: root)
    LinkToDevice,   // a symbolic link to such a device
    Socket,         // a Unix socket's file
    Folder,         // a folder
};
Q_DECLARE_METATYPE(OutputTarget)

// Whether a writer must write there (the regular file, made when missing, a link followed to it)
// rather than refuse and leave everything as it was.
inline bool isWritableTarget(OutputTarget kind) {
    return kind == OutputTarget::Regular || kind == OutputTarget::Missing ||
           kind == OutputTarget::LinkToRegular || kind == OutputTarget::LinkToNothing;
}

// The file a write under `path` must land in: the link's target for a link.
inline QString writtenFile(OutputTarget kind, const QString& path) {
    return kind == OutputTarget::LinkToRegular || kind == OutputTarget::LinkToNothing
               ? path + QStringLiteral(".alvo")
               : path;
}

inline const QByteArray& olderContent() {
    static const QByteArray bytes("um conteúdo anterior, bem mais longo do que qualquer novo conteúdo\n");
    return bytes;
}

// Makes the target under path. Empty on success, otherwise why it could not be made here (the
// test then skips: a device needs root, a Unix socket and a FIFO need a Unix system).
inline QString makeOutputTarget(OutputTarget kind, const QString& path) {
    const QString alvo = path + QStringLiteral(".alvo");
    auto writeOlder = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::WriteOnly) && f.write(olderContent()) == olderContent().size();
    };
    switch (kind) {
        case OutputTarget::Missing:
            return {};
        case OutputTarget::Regular:
            return writeOlder(path) ? QString() : QStringLiteral("no regular file");
        case OutputTarget::Folder:
            return QDir().mkdir(path) ? QString() : QStringLiteral("no folder");
        case OutputTarget::LinkToRegular:
            if (!writeOlder(alvo)) return QStringLiteral("no regular file");
            return QFile::link(alvo, path) ? QString() : QStringLiteral("no symbolic links here");
        case OutputTarget::LinkToNothing:
            return QFile::link(alvo, path) ? QString() : QStringLiteral("no symbolic links here");
        default:
            break;
    }
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
        case OutputTarget::Fifo:
            return makeFifo(path) ? QString() : QStringLiteral("no FIFO");
        case OutputTarget::CharDevice:
        case OutputTarget::LinkToDevice: {
            const QByteArray device = kind == OutputTarget::CharDevice ? name : QFile::encodeName(alvo);
            if (!makeDeviceNode(QFile::decodeName(device), 0666))
                return QStringLiteral("mknod needs root: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
            if (kind == OutputTarget::LinkToDevice && !QFile::link(alvo, path))
                return QStringLiteral("no link");
            return {};
        }
        case OutputTarget::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (size_t(name.size()) >= sizeof address.sun_path)
                return QStringLiteral("path too long for a socket");
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool bound =
                fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (fd >= 0) ::close(fd);  // the socket's file stays
            return bound ? QString() : QStringLiteral("no Unix socket");
        }
        default:
            break;
    }
#endif
    return QStringLiteral("not on this system");
}

// Every entry of the folder as the system shows it (links not followed): equal before and after
// when nothing was created, replaced, written or changed.
inline QMap<QString, platform::EntryStamp> folderState(const QString& folder) {
    QMap<QString, platform::EntryStamp> state;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        state.insert(name, platform::entryStamp(dir.filePath(name)));
    return state;
}
