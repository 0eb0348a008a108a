#include "service_settings.h"

#include <QDir>

#include "core/profile_file.h"
#include "core/program_folders.h"

QString integradorRoot(const QString& commandLineChoice, const QString& programFolder) {
    if (!commandLineChoice.isEmpty()) return QDir::cleanPath(commandLineChoice);
    // The program's own settings file, found as the program finds it (in the user's data folder once
    // installed), so that both always agree on the folders.
    const ProfileFile settings(findWindowSettings(programFolder).settingsFile);
    return QDir::cleanPath(integradorRootFolder(settings));
}
