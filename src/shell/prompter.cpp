/*
 * Implements the prompter with modal Qt message boxes and the toolkit's file dialogs, each
 * parented to m_parent, which setParent can change after construction; also derives the
 * application's title from the program file's name.
 */
#include "shell/prompter.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

// The toolkit's own file dialogs rather than the desktop's: they speak Portuguese on any machine,
// with the toolkit's translation loaded at start, whatever language the desktop uses.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::DontUseNativeDialog;

}  // namespace

WidgetPrompter::WidgetPrompter(QString title, QWidget* parent)
    : m_title(std::move(title)), m_parent(parent) {}

void WidgetPrompter::showMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, m_title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool WidgetPrompter::confirm(const QString& text) {
    QMessageBox box(QMessageBox::Question, m_title, text, QMessageBox::Ok | QMessageBox::Cancel, m_parent);
    // Any result other than Ok, including closing the box, gives false.
    return box.exec() == QMessageBox::Ok;
}

void WidgetPrompter::showInformation(const QString& text, const QString& title, const QString& buttonText) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Yes, m_parent);
    // The single button keeps the Yes role but shows buttonText, so the caller chooses its
    // caption.
    box.button(QMessageBox::Yes)->setText(buttonText);
    box.exec();
}

void WidgetPrompter::showError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, m_title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

QString WidgetPrompter::openFileName(const QString& caption, const QString& folder, const QString& filter) {
    // The null filter pointer means the filter the user picked is not reported back.
    return QFileDialog::getOpenFileName(m_parent, caption, folder, filter, nullptr, kFileDialogOptions);
}

QString WidgetPrompter::saveFileName(const QString& caption, const QString& folder, const QString& filter) {
    return QFileDialog::getSaveFileName(m_parent, caption, folder, filter, nullptr, kFileDialogOptions);
}

QString WidgetPrompter::existingFolder(const QString& caption, const QString& folder) {
    // ShowDirsOnly is joined with the non-native option, so this dialog matches the file dialogs.
    return QFileDialog::getExistingDirectory(m_parent, caption, folder,
                                             QFileDialog::ShowDirsOnly | kFileDialogOptions);
}

int WidgetPrompter::execDialog(QDialog& dialog) {
    return dialog.exec();
}

QString applicationTitle(const QString& programFilePath) {
    // section keeps the text before the first dot: "mfe-kodra.exe" gives "mfe-kodra", and a name
    // that starts with a dot gives an empty title.
    const QString name = QFileInfo(programFilePath).fileName().section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty()) return name;
    // The first character keeps its case: "MFE-KODRA" gives "Mfe-kodra".
    return name.left(1) + name.mid(1).toLower();
}

void WidgetPrompter::openLocalFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
