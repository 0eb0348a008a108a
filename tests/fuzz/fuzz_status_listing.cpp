// The operational status listings, both layouts, from any answer text.

#include <QByteArray>

#include "core/ansi_codec.h"
#include "core/status_listing.h"
#include "fuzz_target.h"

namespace {

void listagens(const QString& retorno) {
    const QList<ItemStatus> sat = itensStatusSAT(retorno);
    const QList<ItemStatus> mfe = itensStatusMFE(retorno);
    const QStringList linhasSat = listaStatusSAT(retorno);
    const QStringList linhasMfe = listaStatusMFE(retorno);
    Q_ASSERT_X(linhasSat == linhasStatus(sat), "listaStatusSAT", "the listing is made of the items");
    Q_ASSERT_X(linhasMfe == linhasStatus(mfe), "listaStatusMFE", "the listing is made of the items");
    for (const ItemStatus& item : mfe) valorCompleto(item);
    // Every listed field is one line or more: never more items than the answer has fields.
    const qsizetype campos = retorno.count(QLatin1Char('|')) + 1;
    Q_ASSERT_X(sat.size() <= campos && mfe.size() <= campos, "itensStatus", "one item per field at most");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The answer as the driver library gives it (ANSI) and as the Integrador service does (UTF-8).
    listagens(ansi::toUnicode(bytes));
    listagens(QString::fromUtf8(bytes));
    return 0;
}
