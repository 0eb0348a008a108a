#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

class Resposta;

// What an operation shows for the result codes it knows. Each row ties a five-digit code to a
// fixed message; the function's busy code (xx098) always gives the communication-failure message
// of the access mode in force, whether or not the table names it. The one place that tells a busy
// code: nothing else compares a code with "098".
class TabelaResultados {
public:
    struct Linha {
        const char* codigo;
        const char* mensagem;  // UTF-8
    };
    // Any function's busy code counts.
    TabelaResultados(std::initializer_list<Linha> linhas);
    // Only the busy code of the function numbered funcao ("08": "08098") counts.
    TabelaResultados(const char* funcao, std::initializer_list<Linha> linhas);

    // Whether a result code is a function's busy code ("xx098"): the device did not answer, or the
    // Integrador exchange gave up waiting.
    static bool ocupado(const QString& codigo);
    // Whether the response carries the busy code this table counts.
    bool ocupado(const Resposta& resposta) const;

    // The message for the response's code; nullopt when the response has no code or the table does
    // not know it (the operation then shows what its own reading gives, usually the device's text).
    std::optional<QString> mensagem(const Resposta& resposta, const QString& msgFalhaComunicacao) const;
    // The table's own message for a code, busy code aside.
    std::optional<QString> mensagemDoCodigo(const QString& codigo) const;

private:
    QList<std::pair<QString, QString>> m_linhas;
    QString m_funcao;  // empty: any function
};
