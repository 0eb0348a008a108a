// The CF-e documents: the key and cancellation read from a document's bytes, and the documents
// carried by the answers to a sale, a cancellation and the end-to-end test.

#include <QByteArray>
#include <QXmlStreamReader>

#include "core/ansi_codec.h"
#include "core/documentos_venda.h"
#include "core/resposta.h"
#include "core/resposta_documento.h"
#include "fuzz_target.h"

namespace {

bool bemFormado(const QString& texto) {
    QXmlStreamReader xml(texto);
    while (!xml.atEnd()) xml.readNext();
    return !xml.hasError();
}

void leitura(const DocumentoNaResposta& d) {
    mensagemSucessoVenda(d);
    mensagemRecusa(d);
    Q_ASSERT_X(!(d.documento && d.naoDecodificado), "leitura", "a document or not one, never both");
    if (d.documento) linhasDoDocumento(*d.documento);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Whatever the CF-e file holds, the cancellation built from it is a well-formed document.
    const Cancelamento c = cancelamentoDoCFe(bytes);
    Q_ASSERT_X(bemFormado(ansi::toUnicode(c.dados)), "cancelamentoDoCFe", "the cancellation is well-formed");

    // The input as an answer (sale and cancellation share a layout) ...
    const Resposta resposta(ansi::toUnicode(bytes));
    leitura(leituraVenda(resposta));
    leitura(leituraTesteFimAFim(resposta));
    // ... and as the document an answer carries in Base64.
    const QString comDocumento = QStringLiteral("000001|06000|0000|Emitido com sucesso|||") +
                                 QString::fromLatin1(bytes.toBase64()) +
                                 QStringLiteral("|20261213|CFe1|1.00|");
    leitura(leituraVenda(Resposta(comDocumento)));

    const QByteArray crlf = comLinhasCrLf(bytes);
    Q_ASSERT_X(linhasDoDocumento(crlf) == linhasDoDocumento(bytes), "comLinhasCrLf", "the same lines");
    return 0;
}
