#pragma once

#include <QByteArray>
#include <QString>

// Reading a file the user named: a sale or CF-e file, a signature file, each file of a folder of
// sales. Only a regular file is read (a link to one is followed); it is opened without blocking
// and looked at again once open, so a pipe, a device or a link to one never holds the program.

// Far above any such file: the device refuses a sale above 1,500 KB and a signature has 344
// characters. A larger file is not read at all.
inline constexpr qint64 kMaxUserFileBytes = 16 * 1024 * 1024;

enum class FileReadStatus {
    Ok,
    Missing,     // nothing there, a folder, or a link to nothing
    NotRegular,  // a pipe, a device, a socket, or a link to one
    TooLarge,    // above kMaxUserFileBytes
    Unreadable,  // there, but it could not be opened or read
};

struct UserFile {
    FileReadStatus status = FileReadStatus::Unreadable;
    QByteArray bytes;  // the file's bytes when Ok, otherwise empty
    qint64 size = -1;  // the file's size when Ok or TooLarge
};

UserFile readUserFile(const QString& path);

// The same with every CR and LF dropped (bytes otherwise unchanged, so Windows-1252 text stays
// Windows-1252): a text file's lines joined with nothing between them.
UserFile readUserFileWithoutLineBreaks(const QString& path);

QString fileMissingMessage(const QString& path);     // "Arquivo: " + path + " não foi encontrado!"
QString fileUnreadableMessage(const QString& path);  // "Erro ao tentar acessar o arquivo: " + path

// What to tell the user about a file that was not read, naming it: the two messages above for a
// missing and an unreadable file, and a message of its own for a special file and a file too
// large. Empty for Ok.
QString fileReadMessage(const QString& path, const UserFile& file);
