// The splitter of device responses into fields: the fields joined again give the response back.

#include <QByteArray>

#include "core/ansi_codec.h"
#include "core/response_fields.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString retorno =
        ansi::toUnicode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const CamposRetorno campos(retorno);
    if (!retorno.isEmpty() && campos.items().join(u'|') != retorno)
        qFatal("the fields do not give the response back");
    mensagemSefaz(campos);
    textoStatus(retorno);
    QStringList list;
    const int added = ExtractStrings2({u'|', u';'}, {u' '}, retorno, &list);
    if (added != list.size()) qFatal("ExtractStrings2 miscounted");
    return 0;
}
