// The reader of the Integrador service's answer files.

#include <QByteArray>

#include "device/integrador_response.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = integrador_response::decode(bytes);
    const std::optional<integrador_response::Content> content = integrador_response::parse(text);
    // The head of a file too large to read: any prefix of it.
    const qint64 inHead = integrador_response::identifierInHead(text.left(text.size() / 2));
    if (content) {
        const qint64 id = integrador_response::identifierValue(content->identificador);
        Q_ASSERT_X(id >= -1, "identifierValue", "a negative identifier reads as -1 at most");
        Q_ASSERT_X(inHead == -1 || inHead == id, "identifierInHead",
                   "a head names the file's own identifier");
    }
    return 0;
}
