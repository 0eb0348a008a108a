/*
 * Declares the page that ties an activated device to the taxpayer's commercial application. It is
 * an OperationPage that overrides botaoEsquerdo and aoMostrar and keeps its widgets as public
 * members. The handlers for the rgAssinatura choice and Button3 stay private.
 */
#pragma once

#include "shell/operation_page.h"

class LabelledEdit;
class MaskedEdit;
class NoticeMemo;
class QLabel;
class QPushButton;
class RadioGroup;

// Association of an activated device with the taxpayer's commercial application.
class PaginaAssocAss : public OperationPage {
    Q_OBJECT
public:
    PaginaAssocAss(PageHost& host, QWidget* parent = nullptr);

    void botaoEsquerdo(const QString& botao) override;
    void aoMostrar() override;

    // The action of "A&ssociar".
    void BitAssociarClick();

    LabelledEdit* EdtCodAtiv3;
    MaskedEdit* EdtCNPJContrib2;
    MaskedEdit* EdtCNPJSw;
    RadioGroup* rgAssinatura;
    LabelledEdit* EdtAssinatura;
    QPushButton* Button3;
    QPushButton* BitAssociar;
    NoticeMemo* Memo4;

private:
    void rgAssinaturaClick();
    void Button3Click();
};
