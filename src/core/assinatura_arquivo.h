#pragma once

#include <QString>
#include <optional>

// The commercial application's signature read from a file: the file's lines joined with nothing
// between them, line breaks dropped and nothing else trimmed, decoded from the ANSI code page.
struct AssinaturaLida {
    std::optional<QString> assinatura;  // absent when the file could not be read
    QString erro;                       // then the message to show
};
AssinaturaLida leAssinaturaDoArquivo(const QString& path);

QString msgArquivoAssinaturaAusente();   // "Arquivo especificado não foi encontrado!"
QString msgArquivoAssinaturaIlegivel();  // "Erro ao tentar acessar o arquivo especificado!"
