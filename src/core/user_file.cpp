/*
 * Reads a file through platform::readRegularFile within kMaxUserFileBytes, with followLink set. It
 * then maps the platform's outcome onto FileReadStatus and turns each outcome into the message
 * shown for it. The reader that drops line breaks builds on the same read. The message for an
 * oversized file relies on the size kept for every outcome.
 */
#include "core/user_file.h"

#include "core/platform.h"

UserFile readUserFile(const QString& path) {
    platform::BoundedRead read = platform::readRegularFile(path, kMaxUserFileBytes, {.followLink = true});
    UserFile file;
    // The size is kept whatever the outcome, so that the TooLarge message can quote it.
    file.size = read.size;
    switch (read.status) {
        case platform::ReadStatus::Ok:
            file.status = FileReadStatus::Ok;
            // Bytes are moved in only on Ok; every other status leaves them empty.
            file.bytes = std::move(read.bytes);
            break;
        case platform::ReadStatus::Missing:
        case platform::ReadStatus::Folder:  // a folder is no file: not found, as the system says
            file.status = FileReadStatus::Missing;
            break;
        case platform::ReadStatus::NotRegular:
            file.status = FileReadStatus::NotRegular;
            break;
        case platform::ReadStatus::TooLarge:
            file.status = FileReadStatus::TooLarge;
            break;
        case platform::ReadStatus::Failed:
            file.status = FileReadStatus::Unreadable;
            break;
    }
    return file;
}

UserFile readUserFileWithoutLineBreaks(const QString& path) {
    UserFile file = readUserFile(path);
    // Every CR and LF is removed, not only those at the ends: "ab\r\ncd\n" becomes "abcd".
    file.bytes.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return file;
}

QString fileMissingMessage(const QString& path) {
    return QStringLiteral("Arquivo: ") + path + QStringLiteral(" não foi encontrado!");
}

QString fileUnreadableMessage(const QString& path) {
    return QStringLiteral("Erro ao tentar acessar o arquivo: ") + path;
}

QString fileReadMessage(const QString& path, const UserFile& file) {
    switch (file.status) {
        case FileReadStatus::Ok:
            // Ok gives an empty message, so an empty result means there is nothing to report.
            return {};
        case FileReadStatus::Missing:
            return fileMissingMessage(path);
        case FileReadStatus::NotRegular:
            return QStringLiteral("Arquivo: ") + path +
                   QStringLiteral(" não é um arquivo comum e não foi lido.");
        case FileReadStatus::TooLarge:
            return QStringLiteral("Arquivo: %1 tem %2 bytes, acima do limite de %3 bytes, e não foi lido.")
                .arg(path)
                .arg(file.size)
                .arg(kMaxUserFileBytes);
        case FileReadStatus::Unreadable:
            return fileUnreadableMessage(path);
    }
    // Reached only for a status value outside the enumerators.
    return {};
}
