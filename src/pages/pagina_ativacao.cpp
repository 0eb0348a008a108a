/*
 * Builds and drives the activation page. The constructor lays out two code fields, the
 * certificate-type choice, the taxpayer CNPJ and a state list, and botaoEsquerdo refills them from
 * the parameters dataset before the page is shown. The Ativar button validates the input, stores
 * the taxpayer and state, asks for confirmation and only then sends the activation request.
 * Validation, parameter derivation, the warning text, the request and the reading of the answer
 * all come from the ativacao namespace, and this file maps them onto widgets. A refusal is shown
 * against the widget of the offending field, and the device's answer goes through mostraDesfecho.
 */
#include "pages/pagina_ativacao.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/codigo_ativacao.h"
#include "core/parametros_dataset.h"
#include "core/resposta.h"
#include "core/tabela_uf.h"
#include "operations/ativacao.h"
#include "pages/grava_parametros.h"
#include "shell/call_sequence.h"
#include "shell/captioned_field.h"
#include "shell/default_button.h"
#include "shell/desfecho_na_pagina.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/notice_memo.h"
#include "shell/page_host.h"
#include "shell/prompter.h"
#include "shell/radio_group.h"
#include "shell/recusa_na_pagina.h"

PaginaAtivacao::PaginaAtivacao(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabAtivar"), QStringLiteral("Panel3"),
                    QStringLiteral("ATIVAÇÃO DO MFE"), parent) {
    EdtCodAtiv2 = LabelledEdit::codigo(QStringLiteral("EdtCodAtiv2"),
                                       QStringLiteral("Digite o Código de Ativação do MFE:"), this);
    EdtCodAtiv2Conf =
        LabelledEdit::codigo(QStringLiteral("EdtCodAtiv2Conf"),
                             QStringLiteral("Digite novamente o Código de Ativação do MFE"), this);
    rgTipoCert = new RadioGroup(QStringLiteral("Tipo de Certificado:"),
                                {QStringLiteral("AC- SEFAZ-CE"), QStringLiteral("ICP-BRASIL"),
                                 QStringLiteral("RENOVAÇÃO ICP-BRASIL")},
                                this);
    rgTipoCert->setObjectName(QStringLiteral("rgTipoCert"));
    // The certificate type starts on its first item and the user cannot change it, so the button
    // caption stays "&Ativar" unless code changes the choice.
    rgTipoCert->setItemIndex(0);
    rgTipoCert->setEnabled(false);
    EdtCNPJContrib = new MaskedEdit(QLatin1String(kCnpjMask), this);
    EdtCNPJContrib->setObjectName(QStringLiteral("EdtCNPJContrib"));
    cbo = new QComboBox(this);
    cbo->setObjectName(QStringLiteral("cbo"));
    cbo->setEditable(false);
    for (const UnidadeFederativa& uf : TabelaUF) cbo->addItem(QLatin1String(uf.sigla));
    // Index -1 leaves the state list blank until botaoEsquerdo picks a stored state.
    cbo->setCurrentIndex(-1);
    BtnAtivar = new QPushButton(QStringLiteral("&Ativar"), this);
    BtnAtivar->setObjectName(QStringLiteral("BtnAtivar"));
    Memo3 = new NoticeMemo(
        QStringLiteral("Memo3"),
        {QString(), QStringLiteral("ATENÇÃO:"), QStringLiteral(" "),
         QStringLiteral("ESTA FUNÇÃO DEVE SER USADA APENAS ENQUANTO O MFE NÃO ESTIVER ATIVADO."), QString()},
        this);

    auto* codes = new QVBoxLayout;
    codes->addWidget(EdtCodAtiv2->box());
    codes->addWidget(EdtCodAtiv2Conf->box());
    auto* top = new QHBoxLayout;
    top->addLayout(codes, 1);
    top->addWidget(rgTipoCert);
    auto* taxpayer = new QHBoxLayout;
    taxpayer->addWidget(comLegenda(QStringLiteral("CNPJ do Contribuinte:"), EdtCNPJContrib, this), 1);
    taxpayer->addWidget(comLegenda(QStringLiteral("UF:"), cbo, this));
    taxpayer->addStretch(1);
    body()->addLayout(top);
    body()->addLayout(taxpayer);
    body()->addWidget(BtnAtivar, 0, Qt::AlignLeft);
    body()->addStretch(1);
    body()->addWidget(Memo3);

    tornaBotaoPadrao(this, BtnAtivar);
    connect(rgTipoCert, &RadioGroup::clicked, this, &PaginaAtivacao::rgTipoCertClick);
    connect(BtnAtivar, &QPushButton::clicked, this, &PaginaAtivacao::BitAtivaSATClick);
}

void PaginaAtivacao::rgTipoCertClick() {
    const int item = rgTipoCert->itemIndex();
    // Item 0 means an activation and any later item a CSR request; with no item selected (-1) the
    // caption is left as it is.
    if (item == 0)
        BtnAtivar->setText(QStringLiteral("&Ativar"));
    else if (item > 0)
        BtnAtivar->setText(QStringLiteral("&Gerar CSR"));
}

void PaginaAtivacao::botaoEsquerdo(const QString&) {
    ParametrosDataset& cds = host().cds();
    cds.open();
    esvaziaCodigos();
    rgTipoCert->setItemIndex(0);
    EdtCNPJContrib->setDigits(cds.fieldAsString(QStringLiteral("CNPJContribuinte")));
    // The stored uf is used directly as a list index, so it counts positions in TabelaUF. For
    // example, a stored 5 selects the sixth entry only when codigoUf(5) has a value; a null field
    // or an unrecognised value leaves the list blank.
    const int uf = cds.fieldAsInteger(QStringLiteral("uf"));
    const bool naLista = !cds.isNull(QStringLiteral("uf")) && ativacao::codigoUf(uf).has_value();
    cbo->setCurrentIndex(naLista ? uf : -1);
    mostraPagina();
}

void PaginaAtivacao::aoMostrar() {
    EdtCodAtiv2->setFocus();
}

void PaginaAtivacao::esvaziaCodigos() {
    EdtCodAtiv2->clear();
    EdtCodAtiv2Conf->clear();
}

void PaginaAtivacao::BitAtivaSATClick() {
    // Resetting to item 0 before reading means the request is always built as an activation,
    // whatever the disabled radio group showed.
    rgTipoCert->setItemIndex(0);
    const ativacao::Entrada entrada{EdtCodAtiv2->text(), EdtCodAtiv2Conf->text(), EdtCNPJContrib->digits(),
                                    cbo->currentIndex(), rgTipoCert->itemIndex()};
    // conheceCodigo gets the typed code before validation, so it sees the code even when the input
    // is then refused.
    conheceCodigo(entrada.codigo);
    if (const auto recusa = ativacao::valida(entrada)) {
        mostraRecusa(host(), *recusa, [this](ativacao::Campo campo) -> QList<QWidget*> {
            switch (campo) {
                case ativacao::Campo::Codigo:
                    return {EdtCodAtiv2};
                case ativacao::Campo::Confirmacao:
                    return {EdtCodAtiv2Conf};
                case ativacao::Campo::Codigos:
                    return {EdtCodAtiv2, EdtCodAtiv2Conf};
                case ativacao::Campo::Cnpj:
                    return {EdtCNPJContrib};
                case ativacao::Campo::Uf:
                    break;
            }
            // Uf breaks out of the switch, so the state list is the target for it and for any
            // value not listed.
            return {cbo};
        });
        return;
    }

    // Taxpayer and state are kept even when the user then cancels or the device refuses.
    const ativacao::Parametros guardar = ativacao::parametros(entrada);
    gravaParametros(host(), {{"CNPJContribuinte", guardar.cnpjContribuinte}, {"UF", guardar.uf}});

    // Cancelling clears both code fields so the codes must be typed again, but keeps the CNPJ and
    // state already stored.
    if (!host().prompter().confirm(ativacao::aviso())) {
        esvaziaCodigos();
        EdtCodAtiv2->setFocus();
        return;
    }
    // run's result tells whether the call was made; only then is the main window brought forward,
    // and the answer is handled later in the callback.
    const bool chamou = host().calls().run(ativacao::pedido(entrada), {}, [this](const Resposta& resposta) {
        mostraDesfecho(host(), ativacao::le(resposta, host().msgFalhaComunicacao()));
    });
    if (chamou) {
        window()->raise();
        window()->activateWindow();
    }
}
