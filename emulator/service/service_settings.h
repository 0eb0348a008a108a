#pragma once

#include <QString>

// Where the Integrador folders are: the command-line choice, otherwise the DIRETORIO key of the
// INTEGRADOR section of mfe-kodra.ini in the given folder (the program's folder; a value beginning
// with "~/" is taken from the home folder), otherwise the platform's default (C:\Integrador,
// ~/Integrador). The file is read as the Windows profile functions read it, so the service finds
// the folders the program uses.
QString integradorRoot(const QString& commandLineChoice, const QString& programFolder);
