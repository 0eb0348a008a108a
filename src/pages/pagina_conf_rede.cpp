/*
 * Edits and sends the single-interface network settings. The constructor builds the interface
 * combo and a GrupoInterfaceRede that owns the network and proxy controls, keeping some of them in
 * members under their own names. TabConfRedeShow loads the stored record into the controls and
 * refreshes which of them are enabled. BitConfRedeClick validates the code, writes the settings
 * back to the record and sends them with enviaConfRede, using configuracao_rede for validation,
 * the record update, the files and the request.
 */
#include "pages/pagina_conf_rede.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/codigo_ativacao.h"
#include "core/conf_rede_registro.h"
#include "core/parametros_dataset.h"
#include "operations/configuracao_rede.h"
#include "pages/envio_rede_na_pagina.h"
#include "pages/grupo_interface_rede.h"
#include "shell/default_button.h"
#include "shell/labelled_edit.h"
#include "shell/page_host.h"
#include "shell/recusa_na_pagina.h"

namespace {

// Object names for each control of the group, followed by the captions of the mask and the two DNS
// fields, passed in this order to GrupoInterfaceRede.
const GrupoInterfaceRede::Nomes kNomes{
    "CbotipoLan",     "EdtlanIP",         "EdtlanMask",    "EdtlanGW",       "EdtlanDNS1",
    "EdtlanDNS2",     "cboProxy",         "Edtproxy_ip",   "Edtproxy_porta", "Edtproxy_user",
    "Edtproxy_senha", "Mascara de Rede:", "DNS Primário:", "DNS Secundário:"};

}  // namespace

PaginaConfRede::PaginaConfRede(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabConfRede"), QStringLiteral("PanelConfRede"),
                    QStringLiteral("CONFIGURAÇÕES DE REDE"), parent) {
    CbotipoInter = new QComboBox(this);
    CbotipoInter->setObjectName(QStringLiteral("CbotipoInter"));
    CbotipoInter->addItem(QStringLiteral("ETHERNET"));
    CbotipoInter->setEditable(true);
    // The combo is editable, but NoInsert keeps typed text from being added as a new item.
    CbotipoInter->setInsertPolicy(QComboBox::NoInsert);
    CbotipoInter->setCurrentIndex(0);
    auto* rotuloInter = new QLabel(QStringLiteral("Interface:"), this);
    rotuloInter->setBuddy(CbotipoInter);

    controles = new GrupoInterfaceRede(kNomes, this);
    CbotipoLan = controles->rede;
    EdtlanIP = controles->ip;
    cboProxy = controles->proxy;
    Edtproxy_senha = controles->proxySenha;

    LblEdtCodRede = LabelledEdit::codigo(QStringLiteral("LblEdtCodRede"),
                                         QStringLiteral("Código de Ativação do MFE:"), this);
    BitEnviarConfRede = new QPushButton(QStringLiteral("Enviar ao MFe"), this);
    BitEnviarConfRede->setObjectName(QStringLiteral("BitEnviarConfRede"));
    tornaBotaoPadrao(this, BitEnviarConfRede);
    connect(BitEnviarConfRede, &QPushButton::clicked, this, &PaginaConfRede::BitConfRedeClick);

    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(24);
    grade->addWidget(rotuloInter, 0, 0);
    grade->addWidget(CbotipoInter, 1, 0);
    grade->addWidget(controles->colunaRede(), 2, 0);
    grade->addWidget(controles->colunaProxy(), 2, 1);
    grade->addWidget(LblEdtCodRede->box(), 3, 0);
    grade->addWidget(BitEnviarConfRede, 3, 1, Qt::AlignBottom | Qt::AlignLeft);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);
    body()->addLayout(grade);
    body()->addStretch(1);
}

void PaginaConfRede::CbotipoLanChange() {
    controles->redeChange();
}

void PaginaConfRede::cboProxyChange() {
    controles->proxyChange();
}

void PaginaConfRede::TabConfRedeShow() {
    ParametrosDataset& cds = host().cds();
    cds.open();
    const ConfRede registro = confRedeDoRegistro(cds);
    // The page has only the Ethernet item: any other interface shows no item and is kept on a send.
    CbotipoInter->setCurrentIndex(registro.tipoInter == QLatin1String("ETHE") ? 0 : -1);
    controles->mostraRegistro(registro);
    // The two change handlers run after the record is shown so the enabled state of the dependent
    // fields matches the loaded values.
    CbotipoLanChange();
    cboProxyChange();
}

void PaginaConfRede::BitConfRedeClick() {
    namespace op = configuracao_rede;
    op::Entrada entrada{LblEdtCodRede->text(), itemIndex(CbotipoInter), controles->valores(), {}};
    conheceCodigo(entrada.codigo);
    if (const auto recusa = op::valida(entrada))
        return mostraRecusa(host(), *recusa, [this](op::Campo) { return LblEdtCodRede; });
    ParametrosDataset& cds = host().cds();
    // A parameters file that cannot be written keeps the record in memory; the next post retries.
    gravaEthernet(cds, op::gravacao(entrada));
    // The files are built from the record read back after gravaEthernet, so they carry what was
    // just stored. The builder lambda holds entrada by reference and fills in the texts before
    // building the request, so it may only be called while this method is still running.
    enviaConfRede(host(), LblEdtCodRede, op::arquivos(confRedeDoRegistro(cds)),
                  [&entrada](const envio_rede::Textos& textos) {
                      entrada.textos = textos;
                      return op::pedido(entrada);
                  });
}
