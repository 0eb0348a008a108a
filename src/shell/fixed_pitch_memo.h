#pragma once

#include <QPlainTextEdit>

// A read-only memo in a fixed-pitch font, so that columns line up: "Lucida Console" where the
// machine has it, the system's fixed font otherwise.
class FixedPitchMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    FixedPitchMemo(const QString& objectName, QWidget* parent, int pixelSize = 13);
};

// The fixed-pitch font the memos use.
QFont fonteFixa(int pixelSize);
