/*
 * Drives the change of the activation code. The page starts locked: habilita disables the code
 * fields, the emergency box and Trocar until CheckMudaCodigo is ticked. Trocar passes the current
 * code, the emergency flag and the new code twice to troca_codigo for validation, the request and
 * the reading of the answer, and runs the call without the access check. A successful change calls
 * trava, which clears and locks everything again. A failed one clears the codes and returns the
 * cursor to the current-code field.
 */
#include "pages/pagina_cod_ativa.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/codigo_ativacao.h"
#include "core/resposta.h"
#include "operations/troca_codigo.h"
#include "shell/call_sequence.h"
#include "shell/default_button.h"
#include "shell/desfecho_na_pagina.h"
#include "shell/labelled_edit.h"
#include "shell/notice_memo.h"
#include "shell/page_host.h"
#include "shell/recusa_na_pagina.h"

PaginaCodAtiva::PaginaCodAtiva(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabCodAtiva"), QStringLiteral("Panel2"),
                    QStringLiteral("CÓDIGO DE ATIVAÇÃO"), parent) {
    CheckMudaCodigo = new QCheckBox(QStringLiteral("Trocar Código de Ativação"), this);
    CheckMudaCodigo->setObjectName(QStringLiteral("CheckMudaCodigo"));
    EdtCodigo = LabelledEdit::codigo(QStringLiteral("EdtCodigo"),
                                     QStringLiteral("Digite o Código de Ativação atual:"), this);
    Checkemergencia = new QCheckBox(QStringLiteral("Cód. de emergência"), this);
    Checkemergencia->setObjectName(QStringLiteral("Checkemergencia"));
    EdtNovoCodigo = LabelledEdit::codigo(QStringLiteral("EdtNovoCodigo"),
                                         QStringLiteral("Digite o Novo Código de Ativação:"), this);
    EdtNovoCodigo2 = LabelledEdit::codigo(QStringLiteral("EdtNovoCodigo2"),
                                          QStringLiteral("Confirme o Novo Código de Ativação:"), this);
    BtnTrocarCod = new QPushButton(QStringLiteral("Trocar"), this);
    BtnTrocarCod->setObjectName(QStringLiteral("BtnTrocarCod"));
    Memo2 = new NoticeMemo(QStringLiteral("Memo2"), avisoMfeAtivado(), this);

    auto* current = new QHBoxLayout;
    current->addWidget(EdtCodigo->box(), 1);
    current->addWidget(Checkemergencia, 0, Qt::AlignBottom);
    body()->addWidget(CheckMudaCodigo);
    body()->addLayout(current);
    body()->addWidget(EdtNovoCodigo->box());
    body()->addWidget(EdtNovoCodigo2->box());
    body()->addWidget(BtnTrocarCod, 0, Qt::AlignLeft);
    body()->addStretch(1);
    body()->addWidget(Memo2);

    tornaBotaoPadrao(this, BtnTrocarCod);
    connect(CheckMudaCodigo, &QCheckBox::clicked, this, &PaginaCodAtiva::CheckMudaCodigoClick);
    connect(Checkemergencia, &QCheckBox::clicked, this, &PaginaCodAtiva::CheckemergenciaClick);
    connect(BtnTrocarCod, &QPushButton::clicked, this, &PaginaCodAtiva::BtnTrocarCodClick);
    // Locking here is what makes the page open with only CheckMudaCodigo usable.
    habilita(false);
}

void PaginaCodAtiva::botaoEsquerdo(const QString&) {
    esvaziaCodigos();
    mostraPagina();
}

void PaginaCodAtiva::aoMostrar() {
    // Each show makes every control visible and resets the button caption. The lock follows the
    // current state of CheckMudaCodigo rather than being reset.
    for (QWidget* w : {static_cast<QWidget*>(CheckMudaCodigo), static_cast<QWidget*>(EdtCodigo),
                       static_cast<QWidget*>(EdtNovoCodigo), static_cast<QWidget*>(EdtNovoCodigo2),
                       static_cast<QWidget*>(Checkemergencia)})
        w->setVisible(true);
    BtnTrocarCod->setText(QStringLiteral("Trocar"));
    habilita(CheckMudaCodigo->isChecked());
    if (CheckMudaCodigo->isChecked()) EdtCodigo->setFocus();
}

void PaginaCodAtiva::habilita(bool habilitado) {
    // CheckMudaCodigo itself is not in the list, so it stays usable and can always unlock the
    // page.
    for (QWidget* w : {static_cast<QWidget*>(EdtCodigo), static_cast<QWidget*>(EdtNovoCodigo),
                       static_cast<QWidget*>(EdtNovoCodigo2), static_cast<QWidget*>(Checkemergencia),
                       static_cast<QWidget*>(BtnTrocarCod)})
        w->setEnabled(habilitado);
}

void PaginaCodAtiva::CheckMudaCodigoClick() {
    habilita(CheckMudaCodigo->isChecked());
    if (CheckMudaCodigo->isChecked()) EdtCodigo->setFocus();
}

void PaginaCodAtiva::mostraTipoDeCodigo() {
    const bool emergencia = Checkemergencia->isChecked();
    // The label tells which code is expected and turns red for the emergency code; an empty style
    // sheet restores the default look.
    EdtCodigo->label()->setText(emergencia ? QStringLiteral("Digite o Código de Ativação de Emergência:")
                                           : QStringLiteral("Digite o Código de Ativação atual:"));
    EdtCodigo->label()->setStyleSheet(emergencia ? QStringLiteral("color: red;") : QString());
}

void PaginaCodAtiva::CheckemergenciaClick() {
    mostraTipoDeCodigo();
    EdtCodigo->setFocus();
}

void PaginaCodAtiva::esvaziaCodigos() {
    EdtCodigo->clear();
    EdtNovoCodigo->clear();
    EdtNovoCodigo2->clear();
}

void PaginaCodAtiva::trava() {
    // The emergency box is unticked before mostraTipoDeCodigo so the label goes back to the normal
    // text.
    Checkemergencia->setChecked(false);
    mostraTipoDeCodigo();
    CheckMudaCodigo->setVisible(true);
    CheckMudaCodigo->setChecked(false);
    esvaziaCodigos();
    habilita(false);
}

void PaginaCodAtiva::BtnTrocarCodClick() {
    namespace op = troca_codigo;
    const op::Entrada entrada{EdtCodigo->text(), Checkemergencia->isChecked(), EdtNovoCodigo->text(),
                              EdtNovoCodigo2->text()};
    // All three codes go to conheceCodigo before validation, including when the input is then
    // refused.
    for (const QString& codigo : {entrada.codigo, entrada.novo, entrada.confirmacao}) conheceCodigo(codigo);
    if (const auto recusa = op::valida(entrada)) {
        // Whatever field the refusal names, the two new-code fields are the ones marked.
        mostraRecusa(host(), *recusa, [this](op::Campo) {
            return QList<QWidget*>{EdtNovoCodigo, EdtNovoCodigo2};
        });
        return;
    }
    // checkAccess is turned off for this call; the other options keep their defaults.
    CallOptions semCheckAcesso;
    semCheckAcesso.checkAccess = false;
    host().calls().run(op::pedido(entrada), semCheckAcesso, [this](const Resposta& resposta) {
        const op::Desfecho r = op::le(resposta, host().msgFalhaComunicacao());
        mostraDesfecho(host(), r);
        if (r.trocado) {
            // After a successful change the page is locked again and the old codes are wiped, so a
            // new change needs CheckMudaCodigo ticked again.
            trava();
            return;
        }
        esvaziaCodigos();
        EdtCodigo->setFocus();
    });
    update();
}
