#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QTextStream>
#include <optional>

#include "core/resposta.h"

struct Contexto;

// The version of the JSON objects' schema (esquema-1.json, installed with the program): every
// object carries it as "esquema". A key that changes meaning or type takes a new version.
inline constexpr int kEsquemaJson = 1;

// What a command says about one device answer, as text or as one JSON object.
struct Relato {
    std::optional<Resposta> resposta;  // nothing when no call was made
    QStringList mensagens;  // the program's own messages for the answer (a failure, a refusal)
    QStringList linhas;     // the command's text: a listing, the log
    QJsonObject extra;      // the command's own JSON keys beside the common ones
    // The failure kind when it is known apart from the answer (no library); otherwise taken from
    // the answer (falha::daResposta).
    std::optional<QString> falha = std::nullopt;
    bool comCampos = true;  // the answer's fields as "campos"
};

// Text: the lines, the messages, then the device's code and message (without a code: what came
// in its place, or the access mode's failure message when nothing came; an unreadable answer: what
// is wrong with it). JSON: one object (schema kEsquemaJson) with esquema, comando, sessao (the
// session number of the call, null when none was made), codigo (the five-digit code, null without
// one), mensagem (the program's messages, or the device's own text), falha (the failure kind, null
// on an answer), campos (every field, in order) and the extra keys. Every text is masked first
// (mascara::texto): no password, key or code of this run leaves through here. Device texts are
// re-read as UTF-8.
void escreveRelato(Contexto& c, const Relato& relato);
// The same on another stream (the error output, when standard output carries a file's bytes).
void escreveRelato(Contexto& c, const Relato& relato, QTextStream& destino);

// A usage error under --json: the common keys with the message, no call. comando: empty when the
// line names none.
void escreveErroDeUsoJson(QTextStream& out, const QString& comando, const QString& mensagem);

// A command that could not have its activation code (the reason is on the error output already):
// under --json, the usage error's object too. Gives the usage error's status.
int semCodigo(Contexto& c);

// A message as a terminal shows it: the device texts' "\n\r" line breaks become plain ones.
QString comoTexto(const QString& mensagem);

// Writes bytes to the stream's device as they are (a file's content for "-o -"); a stream on a
// string (no device) takes them as UTF-8 text. A failed write marks the stream as failed.
void escreveBytes(QTextStream& out, const QByteArray& bytes);

// Flushes the stream: nothing when all that was written reached its device, otherwise why not.
std::optional<QString> falhaDaSaida(QTextStream& out);
