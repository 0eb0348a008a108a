#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The document readers as they were before their cost was made linear, kept as the benchmark's
// baseline. Same results on ordinary documents; on deep ones:

// The indented listing: Qt's auto-formatting writer, whose indentation grows with the depth, so
// that time and memory grow with the square of the depth. (The XML declaration and the error text,
// which bear on no cost, are left out.)
std::optional<QString> formatXmlBaseline(const QString& xml);

// The values a cancellation takes from a CF-e: the open elements joined into a path at every
// element (the square of the depth), and a value read by Qt's recursive readElementText.
struct ValoresCFe {
    QString chave, cnpj, assinatura, caixa, cnpjCliente, cpfCliente;
};
ValoresCFe valoresBaseline(const QByteArray& cfe);
