#pragma once

#include <QLineEdit>

class QLabel;

// An edit with its caption above it, shown and hidden together. The edit carries the control's
// name; box() is what a layout places.
class LabelledEdit : public QLineEdit {
    Q_OBJECT
public:
    LabelledEdit(const QString& objectName, const QString& caption, QWidget* parent);

    // An edit for the activation code: typed characters shown as "*", at most 32 characters.
    static LabelledEdit* codigo(const QString& objectName, const QString& caption, QWidget* parent);

    QLabel* label() const { return m_label; }
    QWidget* box() const { return parentWidget(); }
    void setVisible(bool visible) override;

private:
    QLabel* m_label;
};
