#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/falha_chamada.h"
#include "core/response_fields.h"

// One device response as an operation reads it: fields counted from 0 (item 0 the session number,
// item 1 the five-digit result code), empty fields kept in place. Nothing here throws: a field the
// response does not have reads as absent, so a reading ends quietly where the response ends.
class Resposta {
public:
    Resposta() = default;
    // numSessao: the session number the call was made with, when the reader needs it.
    // falha: why the call brought no usable answer, as the access that made it says.
    explicit Resposta(const QString& retorno, const QString& numSessao = {},
                      FalhaChamada falha = FalhaChamada::Nenhuma);

    // The response string as it came (in the ANSI code page's characters, not re-read).
    const QString& retorno() const { return m_retorno; }
    const QString& numSessao() const { return m_numSessao; }
    FalhaChamada falha() const { return m_falha; }

    int size() const { return m_campos.size(); }
    bool has(int index) const { return index >= 0 && index < size(); }
    const CamposRetorno& campos() const { return m_campos; }

    // The field as the device sent it; nullopt when the response has no such field.
    std::optional<QString> campo(int index) const;
    // The field re-read as UTF-8, as device texts are shown; empty when absent.
    QString texto(int index) const;
    // The field as a whole decimal number (surrounding blanks allowed); nullopt when absent or not one.
    std::optional<int> inteiro(int index) const;

    // Item 1, or nullopt for a response without a result code (a text of the exchange or the library).
    std::optional<QString> codigo() const { return campo(1); }
    bool codigoIgual(const char* codigo) const;

private:
    QString m_retorno;
    QString m_numSessao;
    FalhaChamada m_falha = FalhaChamada::Nenhuma;
    CamposRetorno m_campos;
};

// The messages of the operations that report every result alike. Nothing when the response ends
// before the message field: the reading ends there, and the status line already shows the response.
// "code: message": item 1, ": " and item 2 re-read as UTF-8.
std::optional<QString> codigoEMensagem(const Resposta& resposta);
// The association form: item 1, ": ", then "[" item 2 "] " unless item 2 is "0000", then item 3.
std::optional<QString> codigoAvisoEMensagem(const Resposta& resposta);
