#pragma once

#include <QStringList>

struct Ambiente;

// Runs the command line (the program's name first) and gives its exit status.
int executaCli(const QStringList& argumentos, Ambiente& ambiente);
