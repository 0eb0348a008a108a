#include "pages/pagina_assoc_ass.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/assinatura_arquivo.h"
#include "core/codigo_ativacao.h"
#include "core/input_helpers.h"
#include "core/parametros_dataset.h"
#include "core/resposta.h"
#include "device/device_request.h"
#include "shell/call_sequence.h"
#include "shell/captioned_field.h"
#include "shell/default_button.h"
#include "shell/grava_parametros.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/notice_memo.h"
#include "shell/page_host.h"
#include "shell/prompter.h"
#include "shell/radio_group.h"

namespace {

constexpr int kItemTexto = 0;
constexpr int kItemArquivo = 1;

}  // namespace

QString cnpjValue(const QString& cnpjSoftwareHouse, const QString& cnpjContribuinte) {
    return cnpjSoftwareHouse + cnpjContribuinte;
}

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
    EdtCodAtiv3->clear();
    EdtCNPJContrib2->setReadOnly(false);
    EdtCNPJContrib2->setDigits(cds.fieldAsString(QStringLiteral("CNPJContribuinte")));
    EdtCNPJSw->setDigits(cds.fieldAsString(QStringLiteral("CNPJSH")));
    EdtAssinatura->setText(cds.fieldAsString(QStringLiteral("Assinatura")));
    host().showPage(PagAssocAss);
}

void PaginaAssocAss::aoMostrar() {
    EdtCodAtiv3->setFocus();
}

void PaginaAssocAss::rgAssinaturaClick() {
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
    if (!path.isEmpty()) EdtAssinatura->setText(path);
}

void PaginaAssocAss::BitAssociarClick() {
    Prompter& prompter = host().prompter();
    const QString contribuinte = EdtCNPJContrib2->digits().trimmed();
    if (!isCNPJ(contribuinte)) {
        prompter.showMessage(QStringLiteral("CNPJ Contribuinte inválido."));
        EdtCNPJContrib2->setFocus();
        return;
    }
    const QString softwareHouse = EdtCNPJSw->digits().trimmed();
    if (!isCNPJ(softwareHouse)) {
        prompter.showMessage(QStringLiteral("CNPJ Software House inválido."));
        EdtCNPJSw->setFocus();
        return;
    }
    QString assinatura;
    if (rgAssinatura->itemIndex() == kItemArquivo) {
        const AssinaturaLida lida = leAssinaturaDoArquivo(EdtAssinatura->text());
        if (!lida.assinatura) {
            prompter.showMessage(lida.erro);
            EdtAssinatura->setFocus();
            return;
        }
        assinatura = *lida.assinatura;
    } else {
        assinatura = EdtAssinatura->text().trimmed();
    }
    const QString codigo = trimCode(EdtCodAtiv3->text());
    if (codigoCurto(codigo)) {
        prompter.showMessage(msgCodigoCurto());
        EdtCodAtiv3->clear();
        EdtCodAtiv3->setFocus();
        return;
    }
    if (EdtAssinatura->text().trimmed().isEmpty()) {
        prompter.showMessage(
            QStringLiteral("O campo \"Assinatura da Aplic. Comercial\" deve ser preenchido!"));
        EdtAssinatura->setFocus();
        return;
    }

    // Signature and software house are kept even when the device then refuses them.
    gravaParametros(host(), {{"Assinatura", assinatura}, {"CNPJSH", softwareHouse}});

    host().calls().run(mfe::associarAssinatura(codigo, cnpjValue(softwareHouse, contribuinte), assinatura),
                       {}, [this](const Resposta& resposta) {
                           if (const auto mensagem = codigoAvisoEMensagem(resposta))
                               host().prompter().showMessage(*mensagem);
                       });
}
