/*
 * Builds the memo's 54-hyphen separator and frames a document's lines between two of them.
 */
#include "operations/resultado_cfe.h"

#include "core/resposta_documento.h"

QString separadorCFe() {
    return QString(54, QLatin1Char('-'));
}

QStringList documentoEntreSeparadores(const QByteArray& documento) {
    return QStringList{separadorCFe()} + linhasDoDocumento(documento) + QStringList{separadorCFe()};
}
