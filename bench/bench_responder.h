#pragma once

#include <QString>

// A stand-in for the Integrador service, run as a separate process: it watches <root>/Input and
// answers every request file as soon as it appears (after delayMs), writing the answer under a
// temporary name and renaming it into <root>/Output, then removes the request. Prints "ready" once
// it watches. Runs until killed.
int runResponder(const QString& root, int delayMs);
