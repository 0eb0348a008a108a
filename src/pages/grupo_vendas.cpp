/*
 * Lays out the administrator's sale controls in a two-row grid. The first row holds the CF-e file
 * edit with its browse, send and cancel buttons. The second holds the folder edit with its browse
 * button and the send-all button, which spans the last two columns. It only creates and places the
 * controls; the page wires their clicks.
 */
#include "pages/grupo_vendas.h"

#include <QGridLayout>

#include "pages/botao_nomeado.h"
#include "shell/labelled_edit.h"

GrupoVendas::GrupoVendas(QWidget* parent) : QWidget(parent) {
    LblCFeFile = new LabelledEdit(QStringLiteral("LblCFeFile"),
                                  QStringLiteral("XML da CFe a ser transmitida/Cancelada:"), this);
    Button1 = botaoNomeado(this, "Button1", QStringLiteral("..."));
    BitBtn10 = botaoNomeado(this, "BitBtn10", QStringLiteral("Enviar CFe"));
    BitBtn8 = botaoNomeado(this, "BitBtn8", QStringLiteral("Cancelar CFe"));
    LblCFeDir = new LabelledEdit(QStringLiteral("LblCFeDir"),
                                 QStringLiteral("Diretório com os XMLs a serem transmitidos:"), this);
    BtnDir = botaoNomeado(this, "BtnDir", QStringLiteral("..."));
    BtnEnviaDir = botaoNomeado(this, "BtnEnviaDir", QStringLiteral("Enviar todos do Dir."));
    for (QPushButton* b : {Button1, BtnDir}) b->setFixedWidth(28);
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(LblCFeFile->box(), 0, 0);
    grade->addWidget(Button1, 0, 1, Qt::AlignBottom);
    grade->addWidget(BitBtn10, 0, 2, Qt::AlignBottom);
    grade->addWidget(BitBtn8, 0, 3, Qt::AlignBottom);
    grade->addWidget(LblCFeDir->box(), 1, 0);
    grade->addWidget(BtnDir, 1, 1, Qt::AlignBottom);
    grade->addWidget(BtnEnviaDir, 1, 2, 1, 2, Qt::AlignBottom);
    // Only the edit column stretches, so the buttons keep their width as the page widens.
    grade->setColumnStretch(0, 1);
}
