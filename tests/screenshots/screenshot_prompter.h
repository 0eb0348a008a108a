#pragma once

#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>

#include "shell/prompter.h"

// Answers every prompt of a picture run without showing it: confirmations with OK, dialogs by the
// queued script (or closed at once), file dialogs with the queued path. Every text shown is kept,
// so a step can put the last message on its picture's caption if it wants.
class ScreenshotPrompter : public Prompter {
public:
    using DialogScript = std::function<void(QDialog&)>;

    void queueFile(const QString& path) { m_files.enqueue(path); }
    void queueDialog(DialogScript script) { m_dialogs.enqueue(std::move(script)); }
    QStringList messages;

    void showMessage(const QString& text) override { messages << text; }
    bool confirm(const QString& text) override {
        messages << text;
        return true;
    }
    void showInformation(const QString& text, const QString&, const QString&) override { messages << text; }
    void showError(const QString& text) override { messages << text; }
    QString openFileName(const QString&, const QString&, const QString&) override { return nextFile(); }
    QString saveFileName(const QString&, const QString&, const QString&) override { return nextFile(); }
    QString existingFolder(const QString&, const QString&) override { return nextFile(); }
    int execDialog(QDialog& dialog) override {
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (!m_dialogs.isEmpty()) m_dialogs.dequeue()(dialog);
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    }
    void openLocalFile(const QString&) override {}

private:
    QString nextFile() { return m_files.isEmpty() ? QString() : m_files.dequeue(); }

    QQueue<QString> m_files;
    QQueue<DialogScript> m_dialogs;
};
