#pragma once

#include <QByteArray>
#include <QString>

class Prompter;

// A text file's bytes without line breaks; a missing or unreadable file is reported and reads empty.
QByteArray LeArquivo(Prompter& prompter, const QString& path);

// Opens an existing local file with the desktop's program for it; anything else is refused.
void OpenURL(Prompter& prompter, const QString& target);
