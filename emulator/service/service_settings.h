#pragma once

#include <QString>

// Where the Integrador folders are: the command-line choice, otherwise the DIRETORIO key of the
// INTEGRADOR section of mfe-kodra.ini in the given folder (the program's folder), otherwise the
// platform's default (C:\Integrador, ~/Integrador).
QString integradorRoot(const QString& commandLineChoice, const QString& programFolder);
