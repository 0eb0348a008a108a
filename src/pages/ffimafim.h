#pragma once

#include <QDialog>

class LabelledEdit;
class MaskedEdit;
class ParametrosDataset;
class Prompter;
class QPushButton;
class RadioGroup;
struct SharedState;

// The test data of an end-to-end test. Each showing reloads the two CNPJs and the signature from
// the parameters; the state registration and the choice of "Texto" or "Arquivo" stay as the last
// test left them. ValidaCancelado stays set unless "Ok" closes the dialog. It checks and stores
// nothing itself.
class TFFimAFim : public QDialog {
    Q_OBJECT
public:
    TFFimAFim(SharedState& state, ParametrosDataset& cds, Prompter& prompter, QWidget* parent = nullptr);

    // The activation test takes only the taxpayer's CNPJ; the production test takes everything.
    void setCamposProducao(bool producao);

    MaskedEdit* EdtCNPJContrib2;
    MaskedEdit* EdtIEContrib;
    MaskedEdit* EdtCNPJSw;
    RadioGroup* rgAssinatura;
    LabelledEdit* EdtAssinatura;
    QPushButton* Button3;
    QPushButton* BtnOk;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rgAssinaturaClick();
    void Button3Click();
    void BtnOkClick();

    SharedState& m_state;
    ParametrosDataset& m_cds;
    Prompter& m_prompter;
};
