#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/platform.h"

namespace platform {

QString driverLibraryFileName() {
    return QStringLiteral("libmfe.so");
}

QString defaultIntegradorRoot() {
    return QDir::homePath() + QStringLiteral("/Integrador");
}

void prepareDeviceThread() {}
void finishDeviceThread() {}

}  // namespace platform

std::optional<TEXEVersionData> GetEXEVersionData(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) return std::nullopt;
    const QString resolved = info.canonicalFilePath();
    TEXEVersionData data;
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (!self.isEmpty() && resolved == self) {
        data.FileVersion = buildVersion();
        data.ProductVersion = data.FileVersion;
        data.ProductName = QCoreApplication::applicationName();
        return data;
    }
    static const QRegularExpression versionSuffix(QStringLiteral("\\.so\\.(\\d+(?:\\.\\d+)*)$"));
    const auto match = versionSuffix.match(QFileInfo(resolved).fileName());
    if (!match.hasMatch()) return std::nullopt;
    data.FileVersion = match.captured(1);
    data.ProductVersion = data.FileVersion;
    return data;
}
