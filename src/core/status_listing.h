#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The device's operational status as the status page lists it: one line per status field, a blank,
// the label, a blank, full stops, a blank and the value, which always starts in column 31.

// The label of response field n is entry n - 5.
extern const std::array<const char*, 53> RotulosStatus;  // UTF-8
// The block states, by the number the device sends.
extern const std::array<const char*, 5> EstadosBloqueio;

// The federative unit for an IBGE code from 0 to 53: its abbreviation, or "00" for a code that
// names none; empty outside 0 to 53.
QString UFPorCodigo(int codigo);

// A memory field of the status ("64 KBytes", "4 GBytes", "512 Bytes", a plain number) in bytes,
// counting by 1024; nothing when it does not read as one or does not fit in 64 bits.
std::optional<qint64> bytesDaMemoria(const QString& campo);

// One status line: " " + label + " " + full stops to column 29 + " " + value.
QString linhaStatus(const QString& rotulo, const QString& valor);

// One status field as the page shows it, before it becomes lines: its label (empty for a field past
// the last label, shown by its text alone) and its value in words; a network configuration has no
// value on its line and its document under it (a blank line first).
struct ItemStatus {
    QString rotulo;
    QString valor;
    std::optional<QStringList> abaixo;
};
// The most fields past the last label that are listed, each by its text alone; the rest are
// counted in one item, "(mais N campos sem rótulo, não listados)". A device sends a few such
// fields at most; an answer of a million empty fields lists no million blank lines.
inline constexpr int kMaxCamposSemRotulo = 100;

// The fields of a successful answer, in the layout of ConsultarStatusOperacional or of
// ConsultarStatusOperacionalMFE; the listings below are made of these, so both read alike.
QList<ItemStatus> itensStatusSAT(const QString& retorno);
QList<ItemStatus> itensStatusMFE(const QString& retorno);
// The listing of the items: a leading line holding a single blank, then each item's line and the
// lines under it.
QStringList linhasStatus(const QList<ItemStatus>& itens);
// The value with what is under it, for a reader that is no listing: the document's lines joined.
QString valorCompleto(const ItemStatus& item);

// The listing of a successful answer to ConsultarStatusOperacional, a leading line holding a single
// blank included. Every field from 5 on gets its line; a field the tables cannot read (a block
// state that is no number or has no name, a field past the last label) shows its own text.
QStringList listaStatusSAT(const QString& retorno);

// The same for ConsultarStatusOperacionalMFE: coded values in words, lines that carry nothing left
// out, each network configuration indented as XML under its line with its passwords masked
// (mascara::texto). The last field is listed whether or not a separator follows it.
QStringList listaStatusMFE(const QString& retorno);
