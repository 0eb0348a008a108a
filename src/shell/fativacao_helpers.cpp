// Small helpers that several operations share.
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "core/input_helpers.h"
#include "shell/fativacao.h"
#include "shell/fvalida.h"
#include "shell/prompter.h"

QByteArray TFAtivacao::LeArquivo(const QString& path) {
    FileReadStatus status = FileReadStatus::Ok;
    QByteArray content = readFileWithoutLineBreaks(path, &status);
    if (status == FileReadStatus::Missing) prompter().showMessage(fileMissingMessage(path));
    if (status == FileReadStatus::Unreadable) prompter().showMessage(fileUnreadableMessage(path));
    return status == FileReadStatus::Ok ? content : QByteArray();
}

void TFAtivacao::OpenURL(const QString& target) {
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                                               : QUrl::fromUserInput(target);
    QDesktopServices::openUrl(url);
}

void TFAtivacao::pedeCodigoAtivacao() {
    m_state.CodigoValidado.clear();
    prompter().execDialog(*FValida);
}
