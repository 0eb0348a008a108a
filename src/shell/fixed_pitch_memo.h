#pragma once

#include <QPlainTextEdit>

// A read-only memo in a fixed-pitch font, so that columns line up: "Lucida Console" where the
// machine has it, the system's fixed font otherwise. Lines never wrap.
class FixedPitchMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    FixedPitchMemo(const QString& objectName, QWidget* parent, int pixelSize = 13);

    // Adds the texts' lines at the end, or replaces the content with them, in one edit (one layout
    // pass, whatever the number of lines). A very long line is shown shortened (shownLine) and kept
    // whole for lines().
    void appendLines(const QStringList& texts);
    void setLines(const QStringList& texts);

    // The memo's lines, each shortened one whole again; none when the memo is empty.
    QStringList lines() const;
};

// The fixed-pitch font the memos use.
QFont fonteFixa(int pixelSize);
