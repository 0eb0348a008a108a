/*
 * Loads the qtbase_pt_BR catalogue from the toolkit's translations folder and installs it on the
 * application.
 */
#include "core/toolkit_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installToolkitTranslation(QCoreApplication& application) {
    // Parented to the application so it lives as long as the application does; deleted at once if
    // it cannot be loaded or installed.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_pt_BR"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
