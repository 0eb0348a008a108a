#include "service_settings.h"

#include <QDir>
#include <QSettings>

#include "shell/core/platform.h"

QString integradorRoot(const QString& commandLineChoice, const QString& programFolder) {
    if (!commandLineChoice.isEmpty()) return QDir::cleanPath(commandLineChoice);
    const QString iniPath = QDir(programFolder).filePath(QStringLiteral("mfe-kodra.ini"));
    if (QFile::exists(iniPath)) {
        const QSettings ini(iniPath, QSettings::IniFormat);
        const QString configured = ini.value(QStringLiteral("INTEGRADOR/DIRETORIO")).toString().trimmed();
        if (!configured.isEmpty()) return QDir::cleanPath(configured);
    }
    return platform::defaultIntegradorRoot();
}
