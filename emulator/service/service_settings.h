#pragma once

#include <QString>

// Where the Integrador folders are: the command-line choice, otherwise the DIRETORIO key of the
// INTEGRADOR section of the program's settings file mfe-kodra.ini - the one the program installed in
// the given folder reads (beside it when it runs from its own folder, in the user's data folder once
// installed; a value beginning with "~/" is taken from the home folder) - otherwise the platform's
// default (C:\Integrador, ~/Integrador). The file is read as the Windows profile functions read it.
QString integradorRoot(const QString& commandLineChoice, const QString& programFolder);
