#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct SharedState;

// Asks for the current activation code before the operations whose page has no code field.
// Its results are CodigoValidado and ValidaCancelado of the shared state.
class TFValida : public QDialog {
    Q_OBJECT
public:
    explicit TFValida(SharedState& state, QWidget* parent = nullptr);

    QLineEdit* EdtCodigo;
    QPushButton* BtnTrocarCod;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnTrocarCodClick();

    SharedState& m_state;
};
