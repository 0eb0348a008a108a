/*
 * Edits and sends the device's two-interface network setup. It holds an Ethernet group fed from
 * the parameters record, a 3G/GPRS group whose network and proxy choices are fixed, the modem
 * login fields, the interface priority and quick-fill buttons for the main carriers.
 * TabConfRedeMFEShow loads only the Ethernet side from the record and refreshes both groups'
 * enabled fields. BitEnviarMFEConfRedeClick gathers the Ethernet values, the modem and the
 * priority, and validates them with configuracao_rede_mfe. It then writes the Ethernet settings to
 * the record and sends everything through enviaConfRede.
 */
#include "pages/pagina_conf_rede_mfe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/codigo_ativacao.h"
#include "core/conf_rede_registro.h"
#include "core/operadoras.h"
#include "core/parametros_dataset.h"
#include "operations/configuracao_rede_mfe.h"
#include "pages/envio_rede_na_pagina.h"
#include "pages/grupo_interface_rede.h"
#include "shell/default_button.h"
#include "shell/labelled_edit.h"
#include "shell/page_host.h"
#include "shell/radio_group.h"
#include "shell/recusa_na_pagina.h"

namespace {

// clang-format off
const GrupoInterfaceRede::Nomes kEthernet{
    "CboMFERede1", "EdtMFEIP1", "EdtMFEMask1", "EdtMFEGW1", "EdtMFEDNS11", "EdtMFEDNS21",
    "CboMFEProxy1", "EdtMFEProxyIP1", "EdtMFEProxyPorta1", "EdtMFEProxyUser1", "EdtMFEProxySenha1",
    "Mascara:", "DNS1:", "DNS2:"};
// Same layout as kEthernet with the suffix 2, so the two groups' widgets have distinct object
// names.
const GrupoInterfaceRede::Nomes kGprs{
    "CboMFERede2", "EdtMFEIP2", "EdtMFEMask2", "EdtMFEGW2", "EdtMFEDNS12", "EdtMFEDNS22",
    "CboMFEProxy2", "EdtMFEProxyIP2", "EdtMFEProxyPorta2", "EdtMFEProxyUser2", "EdtMFEProxySenha2",
    "Mascara:", "DNS1:", "DNS2:"};
// clang-format on

LabelledEdit* somenteLeitura(const char* nome, const QString& texto, QWidget* parent) {
    // Every read-only box carries the caption "Interface:"; the text passed in is the interface's
    // name.
    auto* e = new LabelledEdit(QLatin1String(nome), QStringLiteral("Interface:"), parent);
    e->setReadOnly(true);
    e->setText(texto);
    return e;
}

}  // namespace

PaginaConfRedeMFE::PaginaConfRedeMFE(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabConfRedeMFE"), QStringLiteral("PanelConfRedeMFE"),
                    QStringLiteral("CONFIGURAÇÕES DE REDE MFE"), parent) {
    EdtMFEInter1 = somenteLeitura("EdtMFEInter1", QStringLiteral("ETHERNET"), this);
    interface1 = new GrupoInterfaceRede(kEthernet, this);

    EdtMFEInter2 = somenteLeitura("EdtMFEInter2", QStringLiteral("3G/GPRS"), this);
    interface2 = new GrupoInterfaceRede(kGprs, this);
    // The modem is set up by DHCP without a proxy: its two combos stay on their first item.
    interface2->rede->setEnabled(false);
    interface2->proxy->setEnabled(false);
    EdtMFEUsuario = new LabelledEdit(QStringLiteral("EdtMFEUsuario"), QStringLiteral("Usuário:"), this);
    EdtMFESenha = new LabelledEdit(QStringLiteral("EdtMFESenha"), QStringLiteral("Senha:"), this);
    EdtMFEPhone = new LabelledEdit(QStringLiteral("EdtMFEPhone"), QStringLiteral("Phone:"), this);
    EdtMFEAPN = new LabelledEdit(QStringLiteral("EdtMFEAPN"), QStringLiteral("APN:"), this);

    CboPrio = new RadioGroup(
        QStringLiteral("Prioridade"),
        {QStringLiteral("1º ETHERNET -  2º 3G/GPRS"), QStringLiteral("1º 3G/GPRS    -  2º ETHERNET ")}, this);
    CboPrio->setObjectName(QStringLiteral("CboPrio"));
    CboPrio->setItemIndex(0);

    auto* painelOperadoras = new QGroupBox(QStringLiteral("Principais Operadoras"), this);
    auto* botoes = new QHBoxLayout(painelOperadoras);
    for (const Operadora& o : operadoras()) {
        auto* b = new QPushButton(QLatin1String(o.legenda), painelOperadoras);
        b->setObjectName(QLatin1String(o.botao));
        // The lambda keeps a reference to the carrier entry, so the list operadoras() yields must
        // outlive the page's buttons.
        connect(b, &QPushButton::clicked, this, [this, &o] { aplicaOperadora(o); });
        botoes->addWidget(b);
    }

    LblEdtMFECodRede = LabelledEdit::codigo(QStringLiteral("LblEdtMFECodRede"),
                                            QStringLiteral("Código de Ativação do MFE:"), this);
    BitEnviarMFEConfRede = new QPushButton(QStringLiteral("Enviar ao MFe"), this);
    BitEnviarMFEConfRede->setObjectName(QStringLiteral("BitEnviarMFEConfRede"));
    tornaBotaoPadrao(this, BitEnviarMFEConfRede);
    connect(BitEnviarMFEConfRede, &QPushButton::clicked, this, &PaginaConfRedeMFE::BitEnviarMFEConfRedeClick);

    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(16);
    grade->addWidget(EdtMFEInter1->box(), 0, 0);
    grade->addWidget(interface1->colunaRede(), 1, 0);
    grade->addWidget(interface1->colunaProxy(), 1, 1);
    grade->addWidget(EdtMFEInter2->box(), 0, 2);
    grade->addWidget(interface2->colunaRede(), 1, 2);
    grade->addWidget(interface2->colunaProxy(), 1, 3);
    auto* modem = new QVBoxLayout;
    // Column 4 stacks the modem login fields; the priority and carrier rows below span two and
    // three columns.
    for (LabelledEdit* e : {EdtMFEUsuario, EdtMFESenha, EdtMFEPhone, EdtMFEAPN}) modem->addWidget(e->box());
    modem->addStretch(1);
    grade->addLayout(modem, 1, 4);
    grade->addWidget(CboPrio, 2, 0, 1, 2);
    grade->addWidget(painelOperadoras, 2, 2, 1, 3);
    grade->addWidget(LblEdtMFECodRede->box(), 3, 0, 1, 2);
    grade->addWidget(BitEnviarMFEConfRede, 3, 2, Qt::AlignBottom | Qt::AlignLeft);
    for (int coluna = 0; coluna < 5; ++coluna) grade->setColumnStretch(coluna, 1);
    body()->addLayout(grade);
    body()->addStretch(1);
}

void PaginaConfRedeMFE::TabConfRedeMFEShow() {
    ParametrosDataset& cds = host().cds();
    cds.open();
    const ConfRede registro = confRedeDoRegistro(cds);
    // Any interface type other than "ETHE" is shown as WIFI in the read-only box.
    EdtMFEInter1->setText(registro.tipoInter == QLatin1String("ETHE") ? QStringLiteral("ETHERNET")
                                                                      : QStringLiteral("WIFI"));
    interface1->mostraRegistro(registro);
    interface1->redeChange();
    interface1->proxyChange();
    // The GPRS group gets no values from the record, only the refresh of its enabled fields.
    interface2->redeChange();
    interface2->proxyChange();
}

void PaginaConfRedeMFE::aplicaOperadora(const Operadora& o) {
    EdtMFEUsuario->setText(QLatin1String(o.usuario));
    EdtMFESenha->setText(QLatin1String(o.senha));
    EdtMFEPhone->setText(QLatin1String(o.phone));
    EdtMFEAPN->setText(QLatin1String(o.apn));
}

ModemGprs PaginaConfRedeMFE::modem() const {
    // Starts from what the GPRS group yields, then overwrites the user, password, phone and APN
    // with the modem fields, so those four come from this page and not from the group.
    ModemGprs m = interface2->modem();
    m.usuario = EdtMFEUsuario->text();
    m.senha = EdtMFESenha->text();
    m.phone = EdtMFEPhone->text();
    m.APN = EdtMFEAPN->text();
    return m;
}

Prioridade PaginaConfRedeMFE::prioridade() const {
    // Only item 1 selects GPRS first; item 0 and no selection (-1) both mean Ethernet first.
    return CboPrio->itemIndex() == 1 ? Prioridade::GprsPrimeiro : Prioridade::EthernetPrimeiro;
}

void PaginaConfRedeMFE::BitEnviarMFEConfRedeClick() {
    namespace op = configuracao_rede_mfe;
    op::Entrada entrada{LblEdtMFECodRede->text(), interface1->valores(), modem(), prioridade(), {}};
    conheceCodigo(entrada.codigo);
    // Whatever field is refused, the refusal is shown on the activation-code field.
    if (const auto recusa = op::valida(entrada))
        return mostraRecusa(host(), *recusa, [this](op::Campo) { return LblEdtMFECodRede; });
    ParametrosDataset& cds = host().cds();
    // A parameters file that cannot be written keeps the record in memory; the next post retries.
    gravaEthernet(cds, op::gravacao(entrada));
    // The files take both the entry and the record re-read after gravaEthernet. The lambda holds
    // entrada by reference and sets its texts just before building the request, so it must run
    // before this method returns.
    enviaConfRede(host(), LblEdtMFECodRede, op::arquivos(entrada, confRedeDoRegistro(cds)),
                  [&entrada](const envio_rede::Textos& textos) {
                      entrada.textos = textos;
                      return op::pedido(entrada);
                  });
}
