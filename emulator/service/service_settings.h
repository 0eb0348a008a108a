#pragma once

#include <QString>

// Where the Integrador folders are: the command-line choice, otherwise the DIRETORIO key of the
// INTEGRADOR section of the program's settings file mfe-kodra.ini - the one the program installed in
// the given folder reads (beside it when it runs from its own folder, in the user's data folder once
// installed) - otherwise the platform's default (C:\Integrador, ~/Integrador).
QString integradorRoot(const QString& commandLineChoice, const QString& programFolder);
