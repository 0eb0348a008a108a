#include "shell/fixed_pitch_memo.h"

#include <QFontDatabase>

QFont fonteFixa(int pixelSize) {
    QFont font = QFontDatabase::hasFamily(QStringLiteral("Lucida Console"))
                     ? QFont(QStringLiteral("Lucida Console"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

FixedPitchMemo::FixedPitchMemo(const QString& objectName, QWidget* parent, int pixelSize)
    : QPlainTextEdit(parent) {
    setObjectName(objectName);
    setReadOnly(true);
    setFont(fonteFixa(pixelSize));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
