#pragma once

#include <QObject>
#include <QString>

#include "core/conf_rede_registro.h"
#include "core/conf_rede_xml.h"

class LabelledEdit;
class QComboBox;
class QWidget;

// The item a combo box has chosen: for a combo that takes typed text, the item whose caption is the
// text exactly, or -1 when the text names none; otherwise its current item.
int itemIndex(const QComboBox* combo);

// The controls of one network interface on the network pages: the network combo ("DHCP",
// "IP FIXO") with the five address edits, and the proxy combo ("NENHUM", "COM CONFIGURAÇÃO",
// "TRANSPARENTE") with its four edits, and the rules that enable them. The network combo takes typed
// text as well (then no item is chosen and its stored code is kept); the proxy combo takes only its
// items, since the stored proxy code is one digit. Enabling never clears an edit.
class GrupoInterfaceRede : public QObject {
    Q_OBJECT
public:
    // Object names of the controls, and the captions of the address edits, which differ per page.
    struct Nomes {
        const char* rede;
        const char* ip;
        const char* mask;
        const char* gw;
        const char* dns1;
        const char* dns2;
        const char* proxy;
        const char* proxyIp;
        const char* proxyPorta;
        const char* proxyUser;
        const char* proxySenha;
        const char* rotuloMask;
        const char* rotuloDns1;
        const char* rotuloDns2;
    };
    GrupoInterfaceRede(const Nomes& nomes, QWidget* parent);

    QComboBox* rede;
    LabelledEdit* ip;
    LabelledEdit* mask;
    LabelledEdit* gw;
    LabelledEdit* dns1;
    LabelledEdit* dns2;
    QComboBox* proxy;
    LabelledEdit* proxyIp;
    LabelledEdit* proxyPorta;
    LabelledEdit* proxyUser;
    LabelledEdit* proxySenha;  // shows "*" for each character

    // The network combo with its caption and the address edits, one under the other; the same for
    // the proxy.
    QWidget* colunaRede() const { return m_colunaRede; }
    QWidget* colunaProxy() const { return m_colunaProxy; }

    // Item 0 disables the address edits, item 1 enables them, no item changes nothing.
    void redeChange();
    // Items 0 and 2 disable the proxy edits, item 1 enables them, no item changes nothing.
    void proxyChange();

    // Fills the controls from the record: the network item by its code ("DHCP" 0, "IPFIX" 1, any
    // other code leaves the combo as it is), the edits, the proxy item by its number.
    void mostraRegistro(const ConfRede& registro);
    // What a send stores: the codes of the chosen items (none chosen: nullopt) and the texts as typed.
    EthernetDaPagina valores() const;
    // The same controls as the modem interface's settings (texts as typed).
    ModemGprs modem() const;

private:
    QWidget* m_colunaRede;
    QWidget* m_colunaProxy;
};
