/*
 * Wraps QLineEdit with an input mask and reads its value back as the digits alone.
 */
#include "shell/masked_edit.h"

MaskedEdit::MaskedEdit(const QString& inputMask, QWidget* parent) : QLineEdit(parent) {
    setInputMask(inputMask);
}

QString MaskedEdit::digits() const {
    QString out;
    // With kCnpjMask, "12.345.678/0001-90" yields "12345678000190".
    for (QChar c : text())
        if (c.isDigit()) out.append(c);
    return out;
}

void MaskedEdit::setDigits(const QString& digits) {
    setText(digits);
}
