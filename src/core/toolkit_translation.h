#pragma once

class QCoreApplication;

// Puts the toolkit's own texts into Brazilian Portuguese, whatever the machine's locale: the
// buttons of the message boxes ("Cancelar"), the file and folder dialogs, the context menus of the
// edits and the command line parser's messages ("Faltando valor após '-o'."). The program's own
// texts are Portuguese already and are not touched. The translations come from the system's folder of toolkit
// translations (on Debian, qt6-translations-l10n); false when they are not there, and the toolkit's texts
// then stay as they are.
bool installToolkitTranslation(QCoreApplication& application);
