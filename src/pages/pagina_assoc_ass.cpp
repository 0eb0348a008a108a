/*
 * Builds the page that associates the commercial application's signature with the device, and runs
 * that operation. botaoEsquerdo refreshes the page from the parameters dataset each time its left
 * button is pressed. The radio group switches the signature between typed text and a file path.
 * BitAssociarClick validates the input, stores the signature and the software house's CNPJ, then
 * hands the request to the common call sequence and shows the answer.
 */
#include "pages/pagina_assoc_ass.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/parametros_dataset.h"
#include "core/resposta.h"
#include "operations/associacao.h"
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

namespace {

// Positions of the two radio items; the constructor, rgAssinaturaClick and BitAssociarClick all go
// by them.
constexpr int kItemTexto = 0;
constexpr int kItemArquivo = 1;

}  // namespace

PaginaAssocAss::PaginaAssocAss(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabAssocAss"), QStringLiteral("Panel5"),
                    QStringLiteral("ASSOCIAR APLIC. COMERCIAL"), parent) {
    EdtCodAtiv3 = new LabelledEdit(QStringLiteral("EdtCodAtiv3"),
                                   QStringLiteral("Digite o Código de Ativação do MFE:"), this);
    EdtCodAtiv3->setEchoMode(QLineEdit::Password);
    EdtCNPJContrib2 = new MaskedEdit(QLatin1String(kCnpjMask), this);
    EdtCNPJContrib2->setObjectName(QStringLiteral("EdtCNPJContrib2"));
    EdtCNPJSw = new MaskedEdit(QLatin1String(kCnpjMask), this);
    EdtCNPJSw->setObjectName(QStringLiteral("EdtCNPJSw"));
    rgAssinatura = new RadioGroup(QStringLiteral("Forma de envio:"),
                                  {QStringLiteral("Texto"), QStringLiteral("Arquivo")}, this);
    rgAssinatura->setObjectName(QStringLiteral("rgAssinatura"));
    rgAssinatura->setItemIndex(kItemTexto);
    EdtAssinatura = new LabelledEdit(QStringLiteral("EdtAssinatura"), QStringLiteral("Texto:"), this);
    Button3 = new QPushButton(QStringLiteral("..."), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setFixedWidth(32);
    // Hidden while "Texto" is chosen; rgAssinaturaClick shows it for "Arquivo".
    Button3->hide();
    BitAssociar = new QPushButton(QStringLiteral("A&ssociar"), this);
    BitAssociar->setObjectName(QStringLiteral("BitAssociar"));
    Memo4 = new NoticeMemo(QStringLiteral("Memo4"), avisoMfeAtivado(), this);

    auto* cnpjs = new QHBoxLayout;
    cnpjs->addWidget(comLegenda(QStringLiteral("CNPJ do Contribuinte:"), EdtCNPJContrib2, this));
    cnpjs->addWidget(comLegenda(QStringLiteral("CNPJ Software House:"), EdtCNPJSw, this));
    cnpjs->addStretch(1);
    auto* signature = new QHBoxLayout;
    signature->addWidget(EdtAssinatura->box(), 1);
    signature->addWidget(Button3, 0, Qt::AlignBottom);
    body()->addWidget(EdtCodAtiv3->box());
    body()->addLayout(cnpjs);
    body()->addWidget(new QLabel(QStringLiteral("Assinatura do Aplicativo Comercial:"), this));
    body()->addWidget(rgAssinatura, 0, Qt::AlignLeft);
    body()->addLayout(signature);
    body()->addWidget(BitAssociar, 0, Qt::AlignLeft);
    body()->addStretch(1);
    body()->addWidget(Memo4);

    tornaBotaoPadrao(this, BitAssociar);
    connect(rgAssinatura, &RadioGroup::clicked, this, &PaginaAssocAss::rgAssinaturaClick);
    connect(Button3, &QPushButton::clicked, this, &PaginaAssocAss::Button3Click);
    connect(BitAssociar, &QPushButton::clicked, this, &PaginaAssocAss::BitAssociarClick);
}

void PaginaAssocAss::botaoEsquerdo(const QString&) {
    ParametrosDataset& cds = host().cds();
    cds.open();
    // The code is cleared on every arrival, while the CNPJs and the signature are reloaded from
    // the stored parameters, overwriting any unsaved edits.
    EdtCodAtiv3->clear();
    EdtCNPJContrib2->setReadOnly(false);
    EdtCNPJContrib2->setDigits(cds.fieldAsString(QStringLiteral("CNPJContribuinte")));
    EdtCNPJSw->setDigits(cds.fieldAsString(QStringLiteral("CNPJSH")));
    EdtAssinatura->setText(cds.fieldAsString(QStringLiteral("Assinatura")));
    mostraPagina();
}

void PaginaAssocAss::aoMostrar() {
    EdtCodAtiv3->setFocus();
}

void PaginaAssocAss::rgAssinaturaClick() {
    // Switching form empties the field, including a signature loaded from the parameters, so a
    // text is never read as a file name or the other way round.
    EdtAssinatura->clear();
    const int item = rgAssinatura->itemIndex();
    if (item == kItemTexto) {
        EdtAssinatura->label()->setText(QStringLiteral("Texto"));
        Button3->hide();
    } else if (item == kItemArquivo) {
        EdtAssinatura->label()->setText(QStringLiteral("Arquivo"));
        Button3->show();
    }
}

void PaginaAssocAss::Button3Click() {
    const QString path = host().prompter().openFileName(QString(), QString(), QString());
    // A cancelled dialog returns empty and leaves the field unchanged.
    if (!path.isEmpty()) EdtAssinatura->setText(path);
}

void PaginaAssocAss::BitAssociarClick() {
    namespace op = associacao;
    op::Entrada entrada{EdtCodAtiv3->text(),
                        EdtCNPJContrib2->digits(),
                        EdtCNPJSw->digits(),
                        rgAssinatura->itemIndex() == kItemArquivo ? op::Forma::Arquivo : op::Forma::Texto,
                        EdtAssinatura->text(),
                        {}};
    // In file mode the field holds a path, and entrada.arquivo gets what leAssinaturaDoArquivo
    // returns for it before validation, so valida can judge both.
    if (entrada.forma == op::Forma::Arquivo) entrada.arquivo = leAssinaturaDoArquivo(entrada.campoAssinatura);
    if (const auto recusa = op::valida(entrada)) {
        // Each refused field maps to its edit; Assinatura, and any value not listed, falls through
        // to the signature edit.
        mostraRecusa(host(), *recusa, [this](op::Campo campo) -> QWidget* {
            switch (campo) {
                case op::Campo::CnpjContribuinte:
                    return EdtCNPJContrib2;
                case op::Campo::CnpjSoftwareHouse:
                    return EdtCNPJSw;
                case op::Campo::Codigo:
                    return EdtCodAtiv3;
                case op::Campo::Assinatura:
                    break;
            }
            return EdtAssinatura;
        });
        return;
    }

    // Signature and software house are kept even when the device then refuses them.
    const op::Parametros guardar = op::parametros(entrada);
    gravaParametros(host(), {{"Assinatura", guardar.assinatura}, {"CNPJSH", guardar.cnpjSoftwareHouse}});

    // The result of run is not used, so the code edit keeps its text after the call.
    host().calls().run(op::pedido(entrada), {}, [this](const Resposta& resposta) {
        mostraDesfecho(host(), op::le(resposta, host().msgFalhaComunicacao()));
    });
}
