#pragma once

#include "shell/operation_page.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The main page: whether the device is in operation, and which library or service is in use.
class PaginaKodra : public OperationPage {
    Q_OBJECT
public:
    PaginaKodra(PageHost& host, QWidget* parent = nullptr);

    void aoCriarJanela() override;
    void botaoEsquerdo(const QString& botao) override;

    // The device query, the action of "MFE - KODRA" and "Consultar MFE".
    void BtnPrincipalClick();
    // "Relatório de Diagnóstico": asks for the code once, runs the report's calls one after another
    // (the window stays responsive, the bar beside the button shows the step), saves the report in
    // the user's data folder and opens it.
    void BtnRelatorioClick();

    QLabel* lbloperante;
    QPushButton* BitBtn6;
    QPushButton* BtnRelatorio;
    QProgressBar* ProgressoRelatorio;
    QLabel* LblDllMfe;
    QLabel* LblDllIntegrador;
    QLabel* LblErroDll;
    QLabel* LblXmlIntegrador;
    QWidget* Panel13;
    QLabel* lblEmpresa;
    QLabel* lblVersaoDLL;

private:
    void mostraAcesso();
    void mostraSituacao(bool emOperacao);
};
