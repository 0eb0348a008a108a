#pragma once

#include <QString>
#include <optional>

// Everything that differs between Windows and the other platforms lives behind these functions.
namespace platform {

// "mfe.dll" on Windows, "libmfe.so" elsewhere.
QString driverLibraryFileName();

// C:\Integrador on Windows, ~/Integrador elsewhere.
QString defaultIntegradorRoot();

// Run on the device thread when it starts and before it ends (on Windows: COM for the driver).
void prepareDeviceThread();
void finishDeviceThread();

}  // namespace platform

// The twelve standard string values of a file's version data; absent values stay empty.
struct TEXEVersionData {
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString PrivateBuild;
    QString SpecialBuild;
};

// Reads the version data of a file. On Windows this is the file's version resource. Elsewhere the
// program's own file reports the version the build embedded, and a shared library reports the
// version suffix of the file its name resolves to (libmfe.so -> libmfe.so.01.05.00 gives
// "01.05.00"). Returns nothing when the file carries no version.
std::optional<TEXEVersionData> GetEXEVersionData(const QString& fileName);

// The version the build embedded ("2.0.0.0").
QString buildVersion();
