#include "pages/pagina_ativacao.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/codigo_ativacao.h"
#include "core/input_helpers.h"
#include "core/parametros_dataset.h"
#include "core/resposta.h"
#include "core/tabela_resultados.h"
#include "core/tabela_uf.h"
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
#include "shell/shared_state.h"

namespace {

const TabelaResultados kResultados = {
    {"04000", "MFE Ativado corretamente, faltando associá-lo ao Aplic. Comercial."},
};

// The certificate type's item index gives the sub-command: AC-SEFAZ 1, ICP-Brasil 2, renewal 3.
int subComandoDoItem(int item) {
    return item + 1;
}

}  // namespace

std::optional<QString> mensagemAtivacao(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    if (const auto fixa = kResultados.mensagem(resposta, msgFalhaComunicacao)) return fixa;
    if (!resposta.has(2)) return std::nullopt;
    return resposta.texto(2);
}

std::optional<int> codigoUfDoIndice(int indice) {
    if (indice < 0 || indice >= int(TabelaUF.size())) return std::nullopt;
    return QString::fromLatin1(TabelaUF[std::size_t(indice)].codigoIbge).toInt();
}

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
    rgTipoCert->setItemIndex(0);
    rgTipoCert->setEnabled(false);
    EdtCNPJContrib = new MaskedEdit(QLatin1String(kCnpjMask), this);
    EdtCNPJContrib->setObjectName(QStringLiteral("EdtCNPJContrib"));
    cbo = new QComboBox(this);
    cbo->setObjectName(QStringLiteral("cbo"));
    cbo->setEditable(false);
    for (const UnidadeFederativa& uf : TabelaUF) cbo->addItem(QLatin1String(uf.sigla));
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
    const int uf = cds.fieldAsInteger(QStringLiteral("uf"));
    const bool naLista = !cds.isNull(QStringLiteral("uf")) && codigoUfDoIndice(uf).has_value();
    cbo->setCurrentIndex(naLista ? uf : -1);
    host().showPage(PagAtivar);
}

void PaginaAtivacao::aoMostrar() {
    EdtCodAtiv2->setFocus();
}

void PaginaAtivacao::esvaziaCodigos() {
    EdtCodAtiv2->clear();
    EdtCodAtiv2Conf->clear();
}

void PaginaAtivacao::BitAtivaSATClick() {
    rgTipoCert->setItemIndex(0);
    const QString codigo = trimCode(EdtCodAtiv2->text());
    const QString confirmacao = trimCode(EdtCodAtiv2Conf->text());
    Prompter& prompter = host().prompter();
    if (codigoCurto(codigo)) {
        prompter.showMessage(msgCodigoCurto());
        EdtCodAtiv2->clear();
        EdtCodAtiv2->setFocus();
        return;
    }
    if (codigoCurto(confirmacao)) {
        prompter.showMessage(msgCodigoCurto());
        EdtCodAtiv2Conf->clear();
        EdtCodAtiv2Conf->setFocus();
        return;
    }
    if (codigo != confirmacao) {
        prompter.showMessage(QStringLiteral("Erro na confirmação do Código de Ativação."));
        esvaziaCodigos();
        EdtCodAtiv2->setFocus();
        return;
    }
    const QString cnpj = EdtCNPJContrib->digits().trimmed();
    if (!isCNPJ(cnpj)) {
        prompter.showMessage(QStringLiteral("CNPJ inválido."));
        EdtCNPJContrib->setFocus();
        return;
    }
    const int ufIndice = cbo->currentIndex();
    const std::optional<int> cUF = codigoUfDoIndice(ufIndice);
    if (cbo->currentText().trimmed().isEmpty() || !cUF) {
        prompter.showMessage(QStringLiteral("UF inválida."));
        cbo->setFocus();
        return;
    }
    const int subComando = subComandoDoItem(rgTipoCert->itemIndex());

    // Taxpayer and state are kept even when the user then cancels or the device refuses.
    gravaParametros(host(), {{"CNPJContribuinte", cnpj}, {"UF", QString::number(ufIndice)}});

    if (!prompter.confirm(
            QStringLiteral("Por favor aguarde.\n\rEsta função pode demorar alguns minutos.\n\n\r"
                           "Clique OK para continuar."))) {
        esvaziaCodigos();
        EdtCodAtiv2->setFocus();
        return;
    }
    const bool chamou = host().calls().run(
        mfe::ativarSAT(subComando, codigo, cnpj, *cUF), {}, [this](const Resposta& resposta) {
            if (const auto mensagem = mensagemAtivacao(resposta, host().state().MsgFalhaComunicacao))
                host().prompter().showMessage(*mensagem);
        });
    if (chamou) {
        window()->raise();
        window()->activateWindow();
    }
}
