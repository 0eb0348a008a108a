// The reader of the parameters dataset (Parametros.xml): whatever it accepts, it writes back in a
// form it reads again to the same record.

#include "core/parametros_dataset.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = inputAsFile("Parametros.xml", data, size);
    ParametrosDataset cds(path);
    if (!cds.open()) return 0;
    QStringList before;
    for (const auto& field : ParametrosDataset::fields())
        before << cds.fieldAsString(QLatin1String(field.name));
    const int records = cds.recordCount();

    cds.edit();
    cds.setField(QStringLiteral("senha"), cds.fieldAsString(QStringLiteral("senha")));
    if (!cds.post()) qFatal("post failed");

    ParametrosDataset again(path);
    if (!again.open()) qFatal("what was written cannot be read again");
    QStringList after;
    for (const auto& field : ParametrosDataset::fields())
        after << again.fieldAsString(QLatin1String(field.name));
    if (after != before || again.recordCount() != qMax(records, 1)) qFatal("the record changed on the way");
    return 0;
}
