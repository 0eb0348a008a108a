#pragma once

#include "shell/operation_page.h"

class LabelledEdit;
class NoticeMemo;
class QCheckBox;
class QPushButton;

// Change of the activation code, proven with the current code or with the emergency code. The
// page opens locked and is unlocked by ticking "Trocar Código de Ativação"; a successful change
// locks it again. It goes without the access check: in a start with an argument no access mode is
// selected, and the change goes through the library named on the command line or else through the
// Integrador folders.
class PaginaCodAtiva : public OperationPage {
    Q_OBJECT
public:
    PaginaCodAtiva(PageHost& host, QWidget* parent = nullptr);

    void botaoEsquerdo(const QString& botao) override;
    void aoMostrar() override;

    // The action of "Trocar".
    void BtnTrocarCodClick();

    QCheckBox* CheckMudaCodigo;
    LabelledEdit* EdtCodigo;
    QCheckBox* Checkemergencia;
    LabelledEdit* EdtNovoCodigo;
    LabelledEdit* EdtNovoCodigo2;
    QPushButton* BtnTrocarCod;
    NoticeMemo* Memo2;

private:
    void CheckMudaCodigoClick();
    void CheckemergenciaClick();
    void habilita(bool habilitado);
    void mostraTipoDeCodigo();
    void esvaziaCodigos();
    void trava();
};
