// The reader of the Integrador service's answer files.

#include <QByteArray>

#include "device/integrador_response.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<integrador_response::Content> content =
        integrador_response::parse(integrador_response::decode(bytes));
    if (content) {
        const qint64 id = integrador_response::identifierValue(content->identificador);
        Q_ASSERT_X(id >= -1, "identifierValue", "a negative identifier reads as -1 at most");
    }
    return 0;
}
