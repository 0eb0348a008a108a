/*
 * Builds the fixed-size, always-on-top modal dialog that gathers an end-to-end test's data, and
 * records whether it ended through "Ok". showEvent refills the two CNPJs and the signature from
 * the parameters dataset and resets the confirmed flag on each showing, so a caller reads
 * confirmado once the dialog has closed. The radio group switches the signature edit between typed
 * text and a file path chosen through the prompter. setCamposProducao enables or disables every
 * field except the taxpayer's CNPJ.
 */
#include "pages/ffimafim.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/parametros_dataset.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/prompter.h"
#include "shell/radio_group.h"

namespace {

MaskedEdit* mascarado(const char* name, const char* mask, QWidget* parent) {
    auto* edit = new MaskedEdit(QLatin1String(mask), parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

}  // namespace

TFFimAFim::TFFimAFim(ParametrosDataset& cds, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_cds(cds), m_prompter(prompter) {
    setObjectName(QStringLiteral("FFimAFim"));
    setWindowTitle(QStringLiteral("MFE - KODRA (Testes FimAFim)"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    EdtCNPJContrib2 = mascarado("EdtCNPJContrib2", kCnpjMask, this);
    // The IE edit is not refilled in showEvent, so its text carries over from one showing to the
    // next.
    EdtIEContrib = mascarado("EdtIEContrib", "999.999.999.999;_", this);
    EdtCNPJSw = mascarado("EdtCNPJSw", kCnpjMask, this);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(QStringLiteral("CNPJ do Contribuinte:"), EdtCNPJContrib2);
    form->addRow(QStringLiteral("IE do Contribuinte:"), EdtIEContrib);
    form->addRow(QStringLiteral("CNPJ Software House:"), EdtCNPJSw);

    rgAssinatura = new RadioGroup(QStringLiteral("Forma de envio:"),
                                  {QStringLiteral("Texto"), QStringLiteral("Arquivo")}, this);
    rgAssinatura->setObjectName(QStringLiteral("rgAssinatura"));
    rgAssinatura->setItemIndex(0);
    connect(rgAssinatura, &RadioGroup::clicked, this, &TFFimAFim::rgAssinaturaClick);

    EdtAssinatura = new LabelledEdit(QStringLiteral("EdtAssinatura"), QStringLiteral("Texto:"), this);
    EdtAssinatura->setMaxLength(344);
    Button3 = new QPushButton(QStringLiteral("..."), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setFixedWidth(28);
    // Hidden while "Texto" is chosen; rgAssinaturaClick shows it for "Arquivo".
    Button3->hide();
    connect(Button3, &QPushButton::clicked, this, &TFFimAFim::Button3Click);

    BtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, &TFFimAFim::BtnOkClick);

    auto* assinaturaRow = new QHBoxLayout;
    assinaturaRow->addWidget(EdtAssinatura->box(), 1);
    assinaturaRow->addWidget(Button3, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Assinatura do Aplicativo Comercial:"), this));
    layout->addWidget(rgAssinatura);
    layout->addLayout(assinaturaRow);
    layout->addStretch(1);
    layout->addWidget(BtnOk, 0, Qt::AlignRight);
    setFixedSize(368, 286);
}

void TFFimAFim::setCamposProducao(bool producao) {
    // The label is listed separately so it greys out with its edit; EdtCNPJContrib2 is left out
    // and stays enabled in both tests.
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCNPJSw, EdtIEContrib, rgAssinatura, EdtAssinatura,
                                                      EdtAssinatura->label(), Button3})
        w->setEnabled(producao);
}

void TFFimAFim::showEvent(QShowEvent* event) {
    EdtCNPJContrib2->setDigits(m_cds.fieldAsString(QStringLiteral("CNPJContribuinte")));
    EdtCNPJSw->setDigits(m_cds.fieldAsString(QStringLiteral("CNPJSH")));
    EdtAssinatura->setText(m_cds.fieldAsString(QStringLiteral("Assinatura")));
    // Reset on every showing, so closing with the window button after an earlier "Ok" reads as not
    // confirmed.
    m_confirmado = false;
    EdtCNPJContrib2->setFocus();
    QDialog::showEvent(event);
}

void TFFimAFim::rgAssinaturaClick() {
    // Changing the form empties the signature, including the value loaded from the parameters, so
    // text typed for one mode is never taken as a path in the other.
    EdtAssinatura->clear();
    switch (rgAssinatura->itemIndex()) {
        case 0:
            EdtAssinatura->label()->setText(QStringLiteral("Texto"));
            Button3->hide();
            break;
        case 1:
            EdtAssinatura->label()->setText(QStringLiteral("Arquivo"));
            Button3->show();
            break;
        default:
            break;
    }
}

void TFFimAFim::Button3Click() {
    const QString file = m_prompter.openFileName(QString(), QString(), QString());
    // An empty result, such as from a cancelled file dialog, leaves the edit as it was.
    if (!file.isEmpty()) EdtAssinatura->setText(file);
}

void TFFimAFim::BtnOkClick() {
    // Set before accept, so the caller, which sees the dialog close, finds it true.
    m_confirmado = true;
    accept();
}
