#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The device's operational status as the status page lists it: one line per status field, a blank,
// the label, a blank, full stops, a blank and the value, which always starts in column 31.

// The label of response field n is entry n - 5.
extern const std::array<const char*, 53> RotulosStatus;  // UTF-8
// The block states, by the number the device sends.
extern const std::array<const char*, 5> EstadosBloqueio;

// The federative unit for an IBGE code from 0 to 53: its abbreviation, or "00" for a code that
// names none; empty outside 0 to 53.
QString UFPorCodigo(int codigo);

// One status line: " " + label + " " + full stops to column 29 + " " + value.
QString linhaStatus(const QString& rotulo, const QString& valor);

// One status field as the listings show it: its label and its value in words. A field past the last
// label has no label. A network configuration (MFE layout) shows its document under its label, one
// line per entry of bloco, instead of a value.
struct CampoStatus {
    CampoStatus() = default;
    CampoStatus(QString r, QString v) : rotulo(std::move(r)), valor(std::move(v)) {}
    QString rotulo;
    QString valor;
    bool emBloco = false;
    QStringList bloco;
    bool operator==(const CampoStatus&) const = default;
};

// The fields of a successful answer in either layout, in the order the listings show them; the
// listings below are these fields as lines.
QList<CampoStatus> camposStatusSAT(const QString& retorno);
QList<CampoStatus> camposStatusMFE(const QString& retorno);
// The value of the field with this label; empty when the answer has none.
QString valorStatus(const QList<CampoStatus>& campos, const QString& rotulo);

// The listing of a successful answer to ConsultarStatusOperacional, a leading line holding a single
// blank included. Every field from 5 on gets its line; a field the tables cannot read (a block
// state that is no number or has no name, a field past the last label) shows its own text.
QStringList listaStatusSAT(const QString& retorno);

// The same for ConsultarStatusOperacionalMFE: coded values in words, lines that carry nothing left
// out, each network configuration indented as XML under its line. The last field is listed whether
// or not a separator follows it.
QStringList listaStatusMFE(const QString& retorno);
