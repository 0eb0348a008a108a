#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class Resposta;

// A response that may carry a CF-e document, read by the positions of the device's layout, empty
// fields kept in place:
//   sale and cancellation: 0 session, 1 code, 2 CCCC, 3 message, 4 cod, 5 SEFAZ message,
//                          6 CF-e in Base64, 7 time stamp, 8 key ("CFe" + 44 digits), 9 total, ...
//                          (failures may leave out CCCC: 0 session, 1 code, 2 message, ...)
//   end-to-end test:       0 session, 1 code, 2 message, 3 cod, 4 SEFAZ message,
//                          5 CF-e in Base64, 6 time stamp, 7 document number, 8 key
struct DocumentoNaResposta {
    QString sessao;
    QString codigo;
    QString aviso;     // CCCC; empty when the response has none
    QString mensagem;  // re-read as UTF-8
    QString base64;    // the document field as sent
    QString chave;
    // The decoded document; nullopt when the field is missing or empty, or when it does not hold
    // a well-formed XML document in Base64.
    std::optional<QByteArray> documento;
    // The field holds something, but not a document in Base64: nothing of it may be kept as one.
    bool naoDecodificado = false;
};

DocumentoNaResposta leituraVenda(const Resposta& resposta);
DocumentoNaResposta leituraTesteFimAFim(const Resposta& resposta);

// What a sale shows on success ("06000: [0000] Emitido com sucesso") and what a refused sale or
// cancellation shows ("1999: Erro de validacao ...", or the code when the device sent no CCCC).
QString mensagemSucessoVenda(const DocumentoNaResposta& leitura);
QString mensagemRecusa(const DocumentoNaResposta& leitura);

// The document's text lines: its bytes re-read as UTF-8 (kept as Windows-1252 when they are not
// UTF-8), cut at CR, LF or CRLF; an empty last line gives no line.
QStringList linhasDoDocumento(const QByteArray& documento);

// The same bytes with every line ended by CRLF (an empty last line gives none).
QByteArray comLinhasCrLf(const QByteArray& texto);
