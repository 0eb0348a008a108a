#pragma once

#include <QDialog>

class LabelledEdit;
class MaskedEdit;
class ParametrosDataset;
class Prompter;
class QPushButton;
class RadioGroup;

// The test data of an end-to-end test. Each showing reloads the two CNPJs and the signature from
// the parameters; the state registration and the choice of "Texto" or "Arquivo" stay as the last
// test left them. It checks and stores nothing itself.
class TFFimAFim : public QDialog {
    Q_OBJECT
public:
    TFFimAFim(ParametrosDataset& cds, Prompter& prompter, QWidget* parent = nullptr);

    // Whether "Ok" closed the last showing; closed any other way, the test does not go on.
    bool confirmado() const { return m_confirmado; }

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

    ParametrosDataset& m_cds;
    Prompter& m_prompter;
    bool m_confirmado = false;
};
