#pragma once

#include "shell/operation_page.h"

class GrupoInterfaceRede;
class LabelledEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

// Network configuration of a single interface: the network settings of the parameters record,
// written as ConfRede.xml and sent with ConfigurarInterfaceDeRede.
class PaginaConfRede : public OperationPage {
    Q_OBJECT
public:
    PaginaConfRede(PageHost& host, QWidget* parent = nullptr);

    void aoMostrar() override { TabConfRedeShow(); }

    void TabConfRedeShow();
    void CbotipoLanChange();
    void cboProxyChange();
    void BitConfRedeClick();

    QComboBox* CbotipoInter;
    GrupoInterfaceRede* controles;  // CbotipoLan, EdtlanIP ... cboProxy, Edtproxy_ip ...
    QComboBox* CbotipoLan;
    QLineEdit* EdtlanIP;
    QComboBox* cboProxy;
    QLineEdit* Edtproxy_senha;
    LabelledEdit* LblEdtCodRede;
    QPushButton* BitEnviarConfRede;
};
