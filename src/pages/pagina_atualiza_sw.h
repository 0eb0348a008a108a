#pragma once

#include "shell/operation_page.h"

class LabelledEdit;
class NoticeMemo;
class QPushButton;

// Tells the device to update its basic software and shows its answer.
class PaginaAtualizaSW : public OperationPage {
    Q_OBJECT
public:
    PaginaAtualizaSW(PageHost& host, QWidget* parent = nullptr);

    void botaoEsquerdo(const QString& botao) override;
    void aoMostrar() override;

    // The action of "Atualizar".
    void BtnAtualizarSWClick();

    LabelledEdit* EdtCodAtiv7;
    QPushButton* BtnAtualizarSW;
    NoticeMemo* Memo5;
};
