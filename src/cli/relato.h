#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QTextStream>
#include <optional>

#include "core/resposta.h"

struct Contexto;

// What a command says about one device answer, as text or as one JSON object.
struct Relato {
    Resposta resposta;
    QStringList mensagens;  // the program's own messages for the answer (a failure, a refusal)
    QStringList linhas;     // the command's text: a listing, the log
    QJsonObject extra;      // the command's own JSON keys beside the common ones
};

// Text: the lines, the messages, then the device's code and message (without a code: what came
// in its place, or the access mode's failure message when nothing came). JSON: sessao (the session
// number of the call), codigo (the five-digit code, null without one), mensagem (the program's
// messages, or the device's own text), falha (why no usable answer came: "ocupado", "sem_resposta",
// "sem_biblioteca", "ilegivel"; null on an answer), campos (every field, in order) and the extra keys. Every
// text is masked first (mascara::texto): no password, key or code of this run leaves through here.
void escreveRelato(Contexto& c, const Relato& relato);
// The same on another stream (the error output, when standard output carries a file's bytes).
void escreveRelato(Contexto& c, const Relato& relato, QTextStream& destino);

// A message as a terminal shows it: the device texts' "\n\r" line breaks become plain ones.
QString comoTexto(const QString& mensagem);

// Writes bytes to the stream's device as they are (a file's content for "-o -"); a stream on a
// string (no device) takes them as UTF-8 text. A failed write marks the stream as failed.
void escreveBytes(QTextStream& out, const QByteArray& bytes);

// Flushes the stream: nothing when all that was written reached its device, otherwise why not.
std::optional<QString> falhaDaSaida(QTextStream& out);
