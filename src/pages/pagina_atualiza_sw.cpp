/*
 * Runs the software-update operation. botaoEsquerdo clears the activation code and shows the page,
 * and aoMostrar puts the cursor in the code field. The Atualizar button hands that field and the
 * AtualizacaoSoftware operation to executaComCodigo, which does the rest.
 */
#include "pages/pagina_atualiza_sw.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "pages/operacao_com_codigo.h"
#include "shell/default_button.h"
#include "shell/labelled_edit.h"
#include "shell/notice_memo.h"
#include "shell/page_host.h"

PaginaAtualizaSW::PaginaAtualizaSW(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabAtualizaSW"), QStringLiteral("Panel12"),
                    QStringLiteral("ATUALIZAR SOFTWARE BÁSICO"), parent) {
    EdtCodAtiv7 = new LabelledEdit(QStringLiteral("EdtCodAtiv7"),
                                   QStringLiteral("Digite o Código de Ativação do MFE:"), this);
    // The activation code is masked as it is typed.
    EdtCodAtiv7->setEchoMode(QLineEdit::Password);
    BtnAtualizarSW = new QPushButton(QStringLiteral("Atualizar"), this);
    BtnAtualizarSW->setObjectName(QStringLiteral("BtnAtualizarSW"));
    Memo5 = new NoticeMemo(QStringLiteral("Memo5"), avisoMfeAtivado(), this);
    body()->addWidget(EdtCodAtiv7->box());
    body()->addWidget(BtnAtualizarSW, 0, Qt::AlignLeft);
    body()->addStretch(1);
    body()->addWidget(Memo5);

    tornaBotaoPadrao(this, BtnAtualizarSW);
    connect(BtnAtualizarSW, &QPushButton::clicked, this, &PaginaAtualizaSW::BtnAtualizarSWClick);
}

void PaginaAtualizaSW::botaoEsquerdo(const QString&) {
    // Clearing before mostraPagina means a code typed on an earlier visit is never offered again.
    EdtCodAtiv7->clear();
    mostraPagina();
}

void PaginaAtualizaSW::aoMostrar() {
    EdtCodAtiv7->setFocus();
}

void PaginaAtualizaSW::BtnAtualizarSWClick() {
    executaComCodigo(host(), EdtCodAtiv7, operacao_com_codigo::Operacao::AtualizacaoSoftware);
}
