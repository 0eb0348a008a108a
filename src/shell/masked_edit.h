#pragma once

#include <QLineEdit>

// An edit with an input mask whose value is the digits alone: the mask's punctuation and blanks
// are what the user sees, not what the program stores or sends.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    MaskedEdit(const QString& inputMask, QWidget* parent = nullptr);

    QString digits() const;
    void setDigits(const QString& digits);
};

inline constexpr const char* kCnpjMask = "99.999.999/9999-99;_";
