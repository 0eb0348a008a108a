// The two network pages after sending a fixed address to the device.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "pages/grupo_interface_rede.h"
#include "pages/pagina_conf_rede.h"
#include "pages/pagina_conf_rede_mfe.h"
#include "shell/fativacao.h"
#include "shell/labelled_edit.h"
#include "shell/radio_group.h"
#include "shot_registry.h"
#include "support/controls.h"

namespace {

// Selects the second addressing option and fills address, mask, gateway and both DNS servers with
// fixed values.
void enderecoFixo(GrupoInterfaceRede& g) {
    g.rede->setCurrentIndex(1);
    g.ip->setText(QStringLiteral("192.168.0.50"));
    g.mask->setText(QStringLiteral("255.255.255.0"));
    g.gw->setText(QStringLiteral("192.168.0.1"));
    g.dns1->setText(QStringLiteral("8.8.8.8"));
    g.dns2->setText(QStringLiteral("8.8.4.4"));
}

}  // namespace

// Order 40 runs this right after association; settle waits for the device's reply before save,
// which settles once more.
static RegisterShot rede{40, "rede", [](ShotContext& c) {
                             control<QPushButton>(c.window, "BtnConfRede")->click();
                             PaginaConfRede& p = *c.window.pagina<PaginaConfRede>();
                             enderecoFixo(*p.controles);
                             // The first proxy option is selected.
                             p.cboProxy->setCurrentIndex(0);
                             p.LblEdtCodRede->setText(QStringLiteral("12345678"));
                             p.BitEnviarConfRede->click();
                             c.settle();
                             c.save(QStringLiteral("04-rede-") + c.mode);
                         }};

// Order 41 keeps the MFE network page right after the other network page; BitVIVO is looked up by
// object name on the page.
static RegisterShot redeMfe{41, "rede-mfe", [](ShotContext& c) {
                                control<QPushButton>(c.window, "BtnConfRedeMFE")->click();
                                PaginaConfRedeMFE& p = *c.window.pagina<PaginaConfRedeMFE>();
                                p.findChild<QPushButton*>(QStringLiteral("BitVIVO"))->click();
                                p.CboPrio->setItemIndex(0);
                                p.LblEdtMFECodRede->setText(QStringLiteral("12345678"));
                                p.BitEnviarMFEConfRede->click();
                                c.settle();
                                c.save(QStringLiteral("05-rede-mfe-") + c.mode);
                            }};
