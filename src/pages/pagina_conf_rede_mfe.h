#pragma once

#include "core/conf_rede_xml.h"
#include "shell/operation_page.h"

class GrupoInterfaceRede;
class LabelledEdit;
class QComboBox;
class QPushButton;
class RadioGroup;
struct Operadora;

// Network configuration of the MFE's two interfaces: Ethernet (the network settings of the
// parameters record, shared with the single-interface page) and the 3G/GPRS modem (kept on the page
// only), with which one the device uses first. Sent with ConfigurarInterfaceDeRedeMFE as
// ConfRedeMFE1.xml and, when the modem is configured, ConfRedeMFE2.xml.
class PaginaConfRedeMFE : public OperationPage {
    Q_OBJECT
public:
    PaginaConfRedeMFE(PageHost& host, QWidget* parent = nullptr);

    void aoMostrar() override { TabConfRedeMFEShow(); }

    void TabConfRedeMFEShow();
    void BitEnviarMFEConfRedeClick();
    // A carrier preset fills the four modem values and touches nothing else.
    void aplicaOperadora(const Operadora& operadora);

    // The modem interface as typed (a send writes it trimmed).
    ModemGprs modem() const;
    Prioridade prioridade() const;

    LabelledEdit* EdtMFEInter1;
    GrupoInterfaceRede* interface1;  // CboMFERede1, EdtMFEIP1 ... CboMFEProxy1, EdtMFEProxyIP1 ...
    LabelledEdit* EdtMFEInter2;
    GrupoInterfaceRede* interface2;  // CboMFERede2, EdtMFEIP2 ... CboMFEProxy2, EdtMFEProxyIP2 ...
    LabelledEdit* EdtMFEUsuario;
    LabelledEdit* EdtMFESenha;
    LabelledEdit* EdtMFEPhone;
    LabelledEdit* EdtMFEAPN;
    RadioGroup* CboPrio;
    LabelledEdit* LblEdtMFECodRede;
    QPushButton* BitEnviarMFEConfRede;
};
