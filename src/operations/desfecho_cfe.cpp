/*
 * Builds the memo's CF-e separator framing and the ending shared by the CF-e readings, which fills
 * a DesfechoCFe from the decoded document field through a callback each operation supplies.
 */
#include "operations/desfecho_cfe.h"

#include "core/resposta_documento.h"

QString separadorCFe() {
    return QString(54, QLatin1Char('-'));
}

QStringList documentoEntreSeparadores(const QByteArray& documento) {
    return QStringList{separadorCFe()} + linhasDoDocumento(documento) + QStringList{separadorCFe()};
}

void terminaComCFe(DesfechoCFe& d, const DocumentoNaResposta& l, Navegador navegador,
                   const std::function<bool(const QByteArray& documento, QStringList& linhas)>& dispoe) {
    if (l.naoDecodificado) {
        d.naoDecodificado = true;
        return;
    }
    if (!l.documento) return;
    // The callback appends to the memo lines, so an empty list is created first when the reading
    // set none.
    if (!d.linhas) d.linhas.emplace();
    if (!dispoe(*l.documento, *d.linhas)) return;
    d.cfe = *l.documento;
    if (navegador == Navegador::Habilita) d.habilitaNavegador = true;
}
