#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Hides what must never leave the machine in a text that is shown, printed, saved or journaled:
// passwords, keys, codes and signatures, whose place stays visible as "••••". Only for texts meant
// for people: the bytes an operation decodes (a sale's document, a signature sent) are never masked.
namespace mascara {

extern const QString kMascara;  // "••••"

// Whether an element, attribute or key of that name holds a secret: its name contains senha,
// password, pass, chave, key, codigo, psk, secret, token, sign or assinatura (letter case aside).
bool nomeSecreto(QStringView nome);

// An XML document with the content of every secret element, every attribute of a secret element
// and the value of every secret attribute replaced; texts inside are masked as texto() does.
// Nothing when the bytes are no well-formed document: its text is then not shown at all.
std::optional<QString> documento(const QByteArray& xml);

// Any text (a device answer, a log, a listing), in time proportional to its length. Masked, for a
// secret name:
// - XML written plain, escaped (&lt;senha&gt;, &quot;) or with backslash-escaped quotes: an
//   element's whole content up to its closing tag (comments, CDATA and child elements included; an
//   element never closed, up to the end of its first line that holds something), every attribute
//   of a secret element and every secret attribute;
// - key=value, key: value and JSON pairs ("senha": "X"), the key being the word right before the
//   "=" or ":" (so "chave de acesso: 123" stays, its key being "acesso"); a document key (44 digits,
//   with or without "CFe") is printed on every receipt and stays;
// - every occurrence of each given text and of each text this run registered (conhece()); a text
//   of digits only, where it is not part of a longer number (a CNPJ that holds the code stays).
// Line breaks inside a masked part are kept, so a text's lines stay where they were.
QString texto(const QString& entrada, const QStringList& conhecidos = {});

// Each line masked as texto() masks the lines joined: an element opened on one line and closed on
// another is masked across them.
QStringList linhas(const QStringList& entrada, const QStringList& conhecidos = {});

// The activation code typed for this run (the window's code prompt, the command line's code
// source): masked wherever it appears from now on. Kept in this process's memory only.
void conhece(const QString& texto);
// Forgets the registered texts (tests).
void esqueceConhecidos();

}  // namespace mascara
