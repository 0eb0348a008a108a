/*
 * Reads the signature file and maps each read status to a result: on success the bytes are decoded
 * from the ANSI code page, a missing or unreadable file gets its fixed message, and other failures
 * get the message fileReadMessage builds.
 */
#include "core/assinatura_arquivo.h"

#include "core/ansi_codec.h"
#include "core/user_file.h"

QString msgArquivoAssinaturaAusente() {
    return QStringLiteral("Arquivo especificado não foi encontrado!");
}

QString msgArquivoAssinaturaIlegivel() {
    return QStringLiteral("Erro ao tentar acessar o arquivo especificado!");
}

AssinaturaLida leAssinaturaDoArquivo(const QString& path) {
    const UserFile file = readUserFileWithoutLineBreaks(path);
    switch (file.status) {
        case FileReadStatus::Ok:
            return {ansi::toUnicode(file.bytes), QString()};
        case FileReadStatus::Missing:
            return {std::nullopt, msgArquivoAssinaturaAusente()};
        case FileReadStatus::Unreadable:
            return {std::nullopt, msgArquivoAssinaturaIlegivel()};
        // Both fall through to the general message after the switch.
        case FileReadStatus::NotRegular:
        case FileReadStatus::TooLarge:
            break;
    }
    return {std::nullopt, fileReadMessage(path, file)};
}
