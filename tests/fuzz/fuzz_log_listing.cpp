// The device log: the Base64 field decoded, and the whole log and its SuperLog block listed.

#include <QByteArray>

#include "core/log_listing.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The field as sent: whatever it holds, decoding ends; the log's own Base64 gives it back whole.
    decodificaLog(QString::fromLatin1(bytes));
    const std::optional<QByteArray> deVolta = decodificaLog(QString::fromLatin1(bytes.toBase64()));
    Q_ASSERT_X(deVolta && *deVolta == bytes, "decodificaLog", "Base64 of the log reads back as the log");

    const QStringList linhas = linhasDoLog(bytes);
    Q_ASSERT_X(!linhas.isEmpty() && linhas.last() == linhaDeFechoDoLog(), "linhasDoLog",
               "the listing ends with its closing line");
    linhasDoSuperLog(bytes);
    return 0;
}
