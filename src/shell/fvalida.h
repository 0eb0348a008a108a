#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;

// Asks for the current activation code before the operations whose page has no code field.
class TFValida : public QDialog {
    Q_OBJECT
public:
    explicit TFValida(QWidget* parent = nullptr);

    // The code typed, trimmed, when the last showing was closed with "Validar"; nothing when it was
    // closed any other way, even with a code typed.
    const std::optional<QString>& codigo() const { return m_codigo; }

    QLineEdit* EdtCodigo;
    QPushButton* BtnTrocarCod;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnTrocarCodClick();

    std::optional<QString> m_codigo;
};
