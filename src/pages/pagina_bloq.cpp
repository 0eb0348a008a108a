/*
 * Offers the taxpayer's block, unblock and deactivate actions on one activation-code field.
 * Bloquear and Desbloquear each pass the field and their own operation to executaComCodigo.
 * Desativar adds only a confirmation and then reuses Bloquear by clicking it, so all three buttons
 * share the same code handling. botaoEsquerdo clears the code before the page is shown, and
 * aoMostrar focuses it.
 */
#include "pages/pagina_bloq.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "operations/operacao_com_codigo.h"
#include "pages/operacao_com_codigo.h"
#include "shell/default_button.h"
#include "shell/labelled_edit.h"
#include "shell/notice_memo.h"
#include "shell/page_host.h"
#include "shell/prompter.h"

PaginaBloq::PaginaBloq(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabBloq"), QStringLiteral("Panel6"),
                    QStringLiteral("BLOQUEAR/DESBLOQUEAR"), parent) {
    EdtCodAtiv6 = new LabelledEdit(QStringLiteral("EdtCodAtiv6"),
                                   QStringLiteral("Digite o Código de Ativação do MFE:"), this);
    EdtCodAtiv6->setEchoMode(QLineEdit::Password);
    // Each button gets its object name from the first argument, matching the member it is stored
    // in.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    BitBtn5 = button("BitBtn5", QStringLiteral("Desbloquear"));
    BitBloquSAT = button("BitBloquSAT", QStringLiteral("Bloquear"));
    BitDesatSAT = button("BitDesatSAT", QStringLiteral("Desativar"));
    Memo1 =
        new NoticeMemo(QStringLiteral("Memo1"),
                       {QString(), QStringLiteral("ATENÇÃO: "),
                        QStringLiteral("ESTAS OPÇÕES REFEREM-SE APENAS AO BLOQUEIO PELO CONTRIBUINTE. AS "),
                        QStringLiteral("MESMAS NÃO TEM  EFEITO PARA CASOS  DE BLOQUEIO PELA SEFAZ, OU "),
                        QStringLiteral("BLOQUEIO AUTONOMO OU BLOQUEIO DEVIDO A ERRO DO CÓDIGO DE "),
                        QStringLiteral("ATIVAÇÃO."), QString(), QString()},
                       this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBloquSAT);
    buttons->addWidget(BitDesatSAT);
    buttons->addStretch(1);
    body()->addWidget(EdtCodAtiv6->box());
    body()->addLayout(buttons);
    body()->addStretch(1);
    body()->addWidget(Memo1);

    tornaBotaoPadrao(this, BitBtn5);
    connect(BitBtn5, &QPushButton::clicked, this, &PaginaBloq::BitBtn5Click);
    connect(BitBloquSAT, &QPushButton::clicked, this, &PaginaBloq::BitBloquSATClick);
    connect(BitDesatSAT, &QPushButton::clicked, this, &PaginaBloq::BitDesatSATClick);
}

// The code field is emptied on each entry so a previous code is not reused.
void PaginaBloq::botaoEsquerdo(const QString&) {
    EdtCodAtiv6->clear();
    mostraPagina();
}

void PaginaBloq::aoMostrar() {
    EdtCodAtiv6->setFocus();
}

void PaginaBloq::BitBloquSATClick() {
    executaComCodigo(host(), EdtCodAtiv6, operacao_com_codigo::Operacao::Bloqueio);
}

void PaginaBloq::BitBtn5Click() {
    executaComCodigo(host(), EdtCodAtiv6, operacao_com_codigo::Operacao::Desbloqueio);
}

void PaginaBloq::BitDesatSATClick() {
    // click() emits clicked, so the connection to BitBloquSATClick runs the block with the typed
    // code; when the warning is declined nothing is sent.
    if (host().prompter().confirm(avisoDesativacao())) BitBloquSAT->click();
}
