#pragma once

#include <QString>

class QDialog;
class QWidget;

// Every message box, confirmation, file or folder dialog and modal window of the program goes
// through this seam, so that tests can script the answers and read what was shown.
class Prompter {
public:
    virtual ~Prompter() = default;

    // The plain message box: the text, no icon, one OK button, titled with the application's title.
    virtual void showMessage(const QString& text) = 0;
    // OK/Cancel confirmation; true for OK.
    virtual bool confirm(const QString& text) = 0;
    // Information box with one button carrying buttonText, titled title.
    virtual void showInformation(const QString& text, const QString& title, const QString& buttonText) = 0;
    // The toolkit's error box, for an error that ends a handler.
    virtual void showError(const QString& text) = 0;
    // File and folder dialogs; an empty result means the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString existingFolder(const QString& caption, const QString& folder) = 0;
    // Shows a window of the program modally and returns its result code.
    virtual int execDialog(QDialog& dialog) = 0;
    // Opens an existing local file with the desktop's program for it.
    virtual void openLocalFile(const QString& path) = 0;
};

// The real dialogs, centred on the screen and titled with the application's title.
class WidgetPrompter : public Prompter {
public:
    WidgetPrompter(QString applicationTitle, QWidget* parent = nullptr);
    void setParent(QWidget* parent) { m_parent = parent; }

    void showMessage(const QString& text) override;
    bool confirm(const QString& text) override;
    void showInformation(const QString& text, const QString& title, const QString& buttonText) override;
    void showError(const QString& text) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString existingFolder(const QString& caption, const QString& folder) override;
    int execDialog(QDialog& dialog) override;
    void openLocalFile(const QString& path) override;

private:
    QString m_title;
    QWidget* m_parent;
};

// The application's title: the program file's name up to its first dot, every letter after the
// first in lower case ("mfe-kodra" gives "Mfe-kodra").
QString applicationTitle(const QString& programFilePath);
