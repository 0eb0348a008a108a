#pragma once

#include "shell/operation_page.h"

class LabelledEdit;
class MaskedEdit;
class NoticeMemo;
class QComboBox;
class QPushButton;
class RadioGroup;

// Activation of a new device with the tax authority.
class PaginaAtivacao : public OperationPage {
    Q_OBJECT
public:
    PaginaAtivacao(PageHost& host, QWidget* parent = nullptr);

    void botaoEsquerdo(const QString& botao) override;
    void aoMostrar() override;

    // The action of "&Ativar".
    void BitAtivaSATClick();

    LabelledEdit* EdtCodAtiv2;
    LabelledEdit* EdtCodAtiv2Conf;
    RadioGroup* rgTipoCert;
    MaskedEdit* EdtCNPJContrib;
    QComboBox* cbo;  // the state list, in the order of TabelaUF
    QPushButton* BtnAtivar;
    NoticeMemo* Memo3;

private:
    void rgTipoCertClick();
    void esvaziaCodigos();
};
