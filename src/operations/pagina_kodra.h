#pragma once

#include "shell/page_frame.h"

class QLabel;
class QPushButton;
class TFAtivacao;

// The main page: whether the device is in operation, and which library or service is in use.
class PaginaKodra : public PageFrame {
    Q_OBJECT
public:
    PaginaKodra(TFAtivacao& window, QWidget* parent = nullptr);

    // The device query, the action of "MFE - KODRA" and "Consultar MFE".
    void BtnPrincipalClick();

    QLabel* lbloperante;
    QPushButton* BitBtn6;
    QLabel* LblDllMfe;
    QLabel* LblDllIntegrador;
    QLabel* LblErroDll;
    QLabel* LblXmlIntegrador;
    QWidget* Panel13;
    QLabel* lblEmpresa;
    QLabel* lblVersaoDLL;

private:
    void mostraSituacao(bool emOperacao);

    TFAtivacao& m_window;
};
