#include "service_settings.h"

#include <QDir>

#include "core/profile_file.h"

QString integradorRoot(const QString& commandLineChoice, const QString& programFolder) {
    if (!commandLineChoice.isEmpty()) return QDir::cleanPath(commandLineChoice);
    // The program's own reading of its settings file, so that both always agree on the folders.
    const ProfileFile settings(QDir(programFolder).filePath(QStringLiteral("mfe-kodra.ini")));
    return QDir::cleanPath(integradorRootFolder(settings));
}
