#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Hides what must never leave the machine in a diagnostic text: passwords, keys, codes and
// signatures, whose place stays visible as "••••".
namespace mascara {

extern const QString kMascara;  // "••••"

// Whether an element or attribute of that name holds a secret: its name contains senha, password,
// pass, chave, key, codigo, psk, secret, token, sign or assinatura (letter case aside).
bool nomeSecreto(QStringView nome);

// An XML document with the content of every secret element and the value of every secret attribute
// replaced. Nothing when the bytes are no well-formed document: its text is then not shown at all.
std::optional<QString> documento(const QByteArray& xml);

// Any text (a device answer, a log line, a listing): every secret element written as XML, plain or
// escaped (&lt;senha&gt;...&lt;/senha&gt;), closed or not, gets its content replaced, and so does every
// occurrence of each of the given texts (the activation code typed for the report).
QString texto(const QString& entrada, const QStringList& conhecidos = {});

}  // namespace mascara
