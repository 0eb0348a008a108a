#include "core/assinatura_arquivo.h"

#include "core/ansi_codec.h"
#include "core/input_helpers.h"

QString msgArquivoAssinaturaAusente() {
    return QStringLiteral("Arquivo especificado não foi encontrado!");
}

QString msgArquivoAssinaturaIlegivel() {
    return QStringLiteral("Erro ao tentar acessar o arquivo especificado!");
}

AssinaturaLida leAssinaturaDoArquivo(const QString& path) {
    FileReadStatus status = FileReadStatus::Ok;
    const QByteArray bytes = readFileWithoutLineBreaks(path, &status);
    switch (status) {
        case FileReadStatus::Missing:
            return {std::nullopt, msgArquivoAssinaturaAusente()};
        case FileReadStatus::Unreadable:
            return {std::nullopt, msgArquivoAssinaturaIlegivel()};
        case FileReadStatus::Ok:
            break;
    }
    return {ansi::toUnicode(bytes), QString()};
}
