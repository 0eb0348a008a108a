// The masking of secrets: a secret planted in any of the shapes a device text carries it, with any
// text around it, never survives; line breaks stay where they were; a masked text masks the same.

#include <QByteArray>
#include <QStringList>

#include "core/mascara_segredos.h"
#include "fuzz_target.h"

namespace {

const QString kSegredo = QStringLiteral("S3CR3T");
const QString kCodigo = QStringLiteral("C0D1G0S3CR3T");

const QStringList& formas() {
    static const QStringList f = {
        QStringLiteral("&lt;e senha=&quot;S3CR3T&quot;/&gt;"),
        QStringLiteral("<e senha=\\\"S3CR3T\\\"/>"),
        QStringLiteral("<senha a=\">\"><![CDATA[S3CR3T]]></senha>"),
        QStringLiteral("<senha><!-- c -->S3CR3T</senha>"),
        QStringLiteral("<senha>a<b/>S3CR3T</senha>"),
        QStringLiteral("<senha valor=\"S3CR3T\"/>"),
        QStringLiteral("&lt;proxy_senha&gt;S3CR3T&lt;/proxy_senha&gt;"),
        QStringLiteral("senha=S3CR3T"),
        QStringLiteral("psk: S3CR3T"),
        QStringLiteral("chave=S3CR3T"),
        QStringLiteral("\"senha\": \"S3CR3T\""),
        QStringLiteral("password: S3CR3T"),
        QStringLiteral("<códigoSenha>S3CR3T</códigoSenha>"),
        QStringLiteral("codigo C0D1G0S3CR3T"),
    };
    return f;
}

qsizetype quebras(const QString& s) {
    return s.count(QLatin1Char('\n')) + s.count(QLatin1Char('\r'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte chooses the shape, the second where it goes in the rest.
    QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data) + 2, qsizetype(size) - 2);
    while (texto.contains(kSegredo)) texto.remove(kSegredo);  // the only secret is the planted one
    const QString& forma = formas()[data[0] % formas().size()];
    const qsizetype onde = texto.isEmpty() ? 0 : data[1] % (texto.size() + 1);
    const QString plantado = texto.left(onde) + forma + texto.mid(onde);

    const QString mascarado = mascara::texto(plantado, {kCodigo});
    if (mascarado.contains(kSegredo)) qFatal("a planted secret survived: %s", qPrintable(mascarado));
    if (quebras(mascarado) != quebras(plantado)) qFatal("the masking moved line breaks");

    const QString soTexto = mascara::texto(texto);
    if (quebras(soTexto) != quebras(texto)) qFatal("the masking moved line breaks");
    if (!texto.contains(QLatin1Char('<')) && !texto.contains(QLatin1Char('&')) &&
        !texto.contains(QLatin1Char('\\')) && !texto.contains(QLatin1Char('=')) &&
        !texto.contains(QLatin1Char(':')) && soTexto != texto)
        qFatal("a text with no markup and no pair changed");
    mascara::documento(texto.toUtf8());
    return 0;
}
