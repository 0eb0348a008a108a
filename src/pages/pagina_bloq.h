#pragma once

#include "shell/operation_page.h"

class LabelledEdit;
class NoticeMemo;
class QPushButton;

// Block, unblock and deactivation of the device by the taxpayer. Deactivation is a block after a
// warning about what to watch on the device and what to do then.
class PaginaBloq : public OperationPage {
    Q_OBJECT
public:
    PaginaBloq(PageHost& host, QWidget* parent = nullptr);

    void botaoEsquerdo(const QString& botao) override;
    void aoMostrar() override;

    void BitBloquSATClick();
    void BitBtn5Click();
    void BitDesatSATClick();

    LabelledEdit* EdtCodAtiv6;
    QPushButton* BitBtn5;      // "Desbloquear"
    QPushButton* BitBloquSAT;  // "Bloquear"
    QPushButton* BitDesatSAT;  // "Desativar"
    NoticeMemo* Memo1;
};
