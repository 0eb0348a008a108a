// The reader and writer of the settings file (mfe-kodra.ini): any file reads without harm, and a
// value written reads back the same while the other sections keep their values.

#include "core/profile_file.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = inputAsFile("mfe-kodra.ini", data, size);
    ProfileFile settings(path);
    const QString diretorio = settings.readString(QStringLiteral("INTEGRADOR"), QStringLiteral("DIRETORIO"));
    integradorRootFolder(settings);
    if (!settings.writeString(QStringLiteral("DEFAULT"), QStringLiteral("ACESSO"), QStringLiteral("DLL")))
        return 0;
    if (settings.readString(QStringLiteral("DEFAULT"), QStringLiteral("ACESSO")) != QLatin1String("DLL"))
        qFatal("the written value does not read back");
    if (settings.readString(QStringLiteral("INTEGRADOR"), QStringLiteral("DIRETORIO")) != diretorio)
        qFatal("another section's value changed");
    return 0;
}
