/*
 * Reads a sale, cancellation or end-to-end test response by field position into a
 * DocumentoNaResposta, and builds the texts shown on success and on refusal. A shared reader takes
 * the positions of the Base64 and key fields. It keeps the decoded document only when decoding
 * yields well-formed XML. The sale reader then finds the message by checking whether field 2 is a
 * four-digit CCCC. The line helpers split bytes at CR, LF or CRLF, either to show a document as
 * text lines or to rewrite it with CRLF endings.
 */
#include "core/resposta_documento.h"

#include <QRegularExpression>

#include "core/ansi_codec.h"
#include "core/conteudo_resposta.h"
#include "core/resposta.h"

namespace {

// Exactly four ASCII digits with nothing around them: "0000" is a CCCC, while "000" or " 0000" is
// not.
bool isAviso(const QString& campo) {
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    return quatroDigitos.match(campo).hasMatch();
}

DocumentoNaResposta leitura(const Resposta& r, int base64At, int chaveAt) {
    DocumentoNaResposta out;
    out.sessao = r.campo(0).value_or(QString());
    out.codigo = r.campo(1).value_or(QString());
    out.base64 = r.campo(base64At).value_or(QString());
    out.chave = r.campo(chaveAt).value_or(QString());
    // A blank field leaves documento empty and naoDecodificado false, so "no document" stays
    // distinct from "not decodable".
    if (out.base64.trimmed().isEmpty()) return out;
    std::optional<QByteArray> documento = decodificaBase64(out.base64);
    if (documento && isXmlBemFormado(*documento))
        out.documento = std::move(documento);
    else
        out.naoDecodificado = true;
    return out;
}

QList<QByteArray> linhas(const QByteArray& texto) {
    QList<QByteArray> out;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto.at(i);
        if (c != '\r' && c != '\n') continue;
        out.append(texto.mid(inicio, i - inicio));
        // A CR followed by LF is one break, and a lone CR or LF is one break each, so "a\n\nb"
        // gives "a", "" and "b".
        if (c == '\r' && i + 1 < texto.size() && texto.at(i + 1) == '\n') ++i;
        inicio = i + 1;
    }
    // Text after the last break becomes a line only when it is non-empty, so "a\n" gives just "a"
    // and empty input gives no line.
    if (inicio < texto.size()) out.append(texto.mid(inicio));
    return out;
}

}  // namespace

DocumentoNaResposta leituraVenda(const Resposta& r) {
    DocumentoNaResposta out = leitura(r, 6, 8);
    const QString segundo = r.campo(2).value_or(QString());
    // Without a CCCC, the failure layout puts the message in field 2 instead of 3.
    if (isAviso(segundo)) {
        out.aviso = segundo;
        out.mensagem = r.texto(3);
    } else {
        out.mensagem = r.texto(2);
    }
    return out;
}

DocumentoNaResposta leituraTesteFimAFim(const Resposta& r) {
    DocumentoNaResposta out = leitura(r, 5, 8);
    out.mensagem = r.texto(2);
    return out;
}

QString mensagemSucessoVenda(const DocumentoNaResposta& l) {
    return l.codigo + QStringLiteral(": [") + l.aviso + QStringLiteral("] ") + l.mensagem;
}

QString mensagemRecusa(const DocumentoNaResposta& l) {
    return (l.aviso.isEmpty() ? l.codigo : l.aviso) + QStringLiteral(": ") + l.mensagem;
}

QStringList linhasDoDocumento(const QByteArray& documento) {
    QStringList out;
    for (const QByteArray& linha : linhas(documento)) out.append(ansi::reReadAsUtf8(ansi::toUnicode(linha)));
    return out;
}

QByteArray comLinhasCrLf(const QByteArray& texto) {
    QByteArray out;
    // The extra capacity is only an estimate for the added CRs; the result does not depend on it.
    out.reserve(texto.size() + texto.size() / 40);
    for (const QByteArray& linha : linhas(texto)) out += linha + "\r\n";
    return out;
}
