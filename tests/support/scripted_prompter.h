#pragma once

#include <QDialog>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

#include "shell/prompter.h"

// A Prompter for tests: records every prompt shown, answers from a script, and reports a prompt that
// needed an answer the script did not have, and answers the script still holds at the end.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString kind;  // "message", "confirm", "information", "error", "open", "save", "folder", "dialog",
                       // "open-file"
        QString title;
        QString text;
    };
    using DialogScript = std::function<void(QDialog&)>;

    // Answers, consumed in order by the prompts that need one.
    void answerConfirm(bool ok) { m_answers.enqueue(Answer{QStringLiteral("confirm"), ok, {}, {}}); }
    void answerFile(const QString& path) {
        m_answers.enqueue(Answer{QStringLiteral("file"), true, path, {}});
    }
    // The script runs while the dialog is shown; a dialog still open afterwards is closed (rejected).
    void answerDialog(DialogScript script) {
        m_answers.enqueue(Answer{QStringLiteral("dialog"), true, {}, std::move(script)});
    }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts(const QString& kind) const {
        QStringList out;
        for (const Shown& s : m_shown)
            if (s.kind == kind) out << s.text;
        return out;
    }
    QStringList messages() const { return texts(QStringLiteral("message")); }
    void clear() { m_shown.clear(); }

    // Problems found so far: unexpected prompts and unused answers.
    QStringList problems() const {
        QStringList out = m_problems;
        for (const Answer& a : m_answers) out << QStringLiteral("answer never used: ") + a.kind;
        return out;
    }

    void showMessage(const QString& text) override { m_shown.append({QStringLiteral("message"), {}, text}); }
    bool confirm(const QString& text) override {
        m_shown.append({QStringLiteral("confirm"), {}, text});
        return take(QStringLiteral("confirm"), text).ok;
    }
    void showInformation(const QString& text, const QString& title, const QString& button) override {
        m_shown.append({QStringLiteral("information"), title, text});
        m_lastButton = button;
    }
    void showError(const QString& text) override { m_shown.append({QStringLiteral("error"), {}, text}); }
    QString openFileName(const QString& caption, const QString&, const QString&) override {
        return file(QStringLiteral("open"), caption);
    }
    QString saveFileName(const QString& caption, const QString&, const QString&) override {
        return file(QStringLiteral("save"), caption);
    }
    QString existingFolder(const QString& caption, const QString&) override {
        return file(QStringLiteral("folder"), caption);
    }
    int execDialog(QDialog& dialog) override {
        m_shown.append({QStringLiteral("dialog"), dialog.windowTitle(), dialog.objectName()});
        const Answer a = take(QStringLiteral("dialog"), dialog.objectName());
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (a.script) a.script(dialog);
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    }

    void openLocalFile(const QString& path) override {
        m_shown.append({QStringLiteral("open-file"), {}, path});
    }

    QString lastInformationButton() const { return m_lastButton; }

private:
    struct Answer {
        QString kind;
        bool ok = false;
        QString path;
        DialogScript script;
    };

    Answer take(const QString& kind, const QString& what) {
        if (m_answers.isEmpty() || m_answers.head().kind != kind) {
            m_problems << QStringLiteral("unexpected %1: %2").arg(kind, what);
            return Answer{kind, false, {}, {}};
        }
        return m_answers.dequeue();
    }
    QString file(const QString& kind, const QString& caption) {
        m_shown.append({kind, {}, caption});
        return take(QStringLiteral("file"), caption).path;
    }

    QList<Shown> m_shown;
    QQueue<Answer> m_answers;
    QStringList m_problems;
    QString m_lastButton;
};
