#include "shell/arquivos_usuario.h"

#include <QFileInfo>

#include "core/user_file.h"
#include "shell/prompter.h"

QByteArray LeArquivo(Prompter& prompter, const QString& path) {
    UserFile file = readUserFileWithoutLineBreaks(path);
    if (file.status == FileReadStatus::Ok) return std::move(file.bytes);
    prompter.showMessage(fileReadMessage(path, file));
    return {};
}

void OpenURL(Prompter& prompter, const QString& target) {
    // Only files the program wrote or the user chose are opened: an address of any scheme could
    // start any program the desktop associates with it.
    const QFileInfo file(target);
    if (target.isEmpty() || !file.isFile()) return;
    prompter.openLocalFile(file.absoluteFilePath());
}
