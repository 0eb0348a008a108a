/*
 * Converts call failures to and from their stable names and classifies an answer by its text. A
 * failure the Resposta already carries takes precedence. Otherwise, in order, an empty text, a
 * missing or malformed five-digit code in item 1, and then the busy code decide the result.
 */
#include "core/falha_chamada.h"

#include "core/tabela_resultados.h"

#include <QRegularExpression>

#include "core/resposta.h"

QString nomeDaFalha(FalhaChamada falha) {
    switch (falha) {
        case FalhaChamada::Nenhuma:
            break;
        case FalhaChamada::Ocupado:
            return QLatin1String(falha::kOcupado);
        case FalhaChamada::SemResposta:
            return QLatin1String(falha::kSemResposta);
        case FalhaChamada::SemBiblioteca:
            return QLatin1String(falha::kSemBiblioteca);
        case FalhaChamada::Ilegivel:
            return QLatin1String(falha::kIlegivel);
    }
    // Nenhuma, and any value outside the listed enumerators, gives the empty name.
    return {};
}

FalhaChamada falhaPeloNome(const QString& nome) {
    // Only the named kinds are tried, so "" and any unknown name fall through to Nenhuma.
    for (const FalhaChamada f : {FalhaChamada::Ocupado, FalhaChamada::SemResposta,
                                 FalhaChamada::SemBiblioteca, FalhaChamada::Ilegivel})
        if (nomeDaFalha(f) == nome) return f;
    return FalhaChamada::Nenhuma;
}

FalhaChamada falhaDoTexto(const QByteArray& resposta) {
    if (resposta.isEmpty()) return FalhaChamada::SemResposta;
    // Item 1 only: the fields are ASCII up to there in every layout.
    const QList<QByteArray> campos = resposta.split('|');
    static const QRegularExpression kCodigo(QStringLiteral("^\\d{5}$"));
    // Item 1 is the second field: "x|12345|y" gives "12345". A text with no "|" leaves the code
    // empty, which is Ilegivel.
    const QString codigo = campos.size() > 1 ? QString::fromLatin1(campos[1]) : QString();
    // The anchors reject "1234", "123456" and digits surrounded by other characters.
    if (!kCodigo.match(codigo).hasMatch()) return FalhaChamada::Ilegivel;
    return TabelaResultados::ocupado(codigo) ? FalhaChamada::Ocupado : FalhaChamada::Nenhuma;
}

FalhaChamada falhaDaChamada(const Resposta& resposta) {
    if (resposta.falha() != FalhaChamada::Nenhuma) return resposta.falha();
    // Latin-1 is enough here because only the ASCII result code in item 1 is examined.
    return falhaDoTexto(resposta.retorno().toLatin1());
}
