// Small helpers that several operations share.
#include <QFileInfo>

#include "core/user_file.h"
#include "shell/fativacao.h"
#include "shell/fvalida.h"
#include "shell/prompter.h"

QByteArray TFAtivacao::LeArquivo(const QString& path) {
    UserFile file = readUserFileWithoutLineBreaks(path);
    if (file.status == FileReadStatus::Ok) return std::move(file.bytes);
    prompter().showMessage(fileReadMessage(path, file));
    return {};
}

void TFAtivacao::OpenURL(const QString& target) {
    // Only files the program wrote or the user chose are opened: an address of any scheme could
    // start any program the desktop associates with it.
    const QFileInfo file(target);
    if (target.isEmpty() || !file.isFile()) return;
    prompter().openLocalFile(file.absoluteFilePath());
}

std::optional<QString> TFAtivacao::pedeCodigoAtivacao() {
    prompter().execDialog(*FValida);
    return FValida->codigo();
}
