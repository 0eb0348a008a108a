/*
 * A fixed-size modal dialog that stays on top and asks for the current activation code, in a
 * masked field no longer than kCodigoMaximo. Each showing starts empty. "Validar" is the default
 * button, so Enter also presses it; it trims and keeps the code, then accepts.
 */
#include "shell/fvalida.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/codigo_ativacao.h"

TFValida::TFValida(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FValida"));
    setWindowTitle(QStringLiteral("MFE - KODRA (Valida Cód. Ativação)"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* label = new QLabel(QStringLiteral("Digite o Código de Ativação atual:"), this);
    EdtCodigo = new QLineEdit(this);
    EdtCodigo->setObjectName(QStringLiteral("EdtCodigo"));
    EdtCodigo->setMaxLength(kCodigoMaximo);
    EdtCodigo->setEchoMode(QLineEdit::Password);
    label->setBuddy(EdtCodigo);
    BtnTrocarCod = new QPushButton(QStringLiteral("Validar"), this);
    BtnTrocarCod->setObjectName(QStringLiteral("BtnTrocarCod"));
    BtnTrocarCod->setDefault(true);
    connect(BtnTrocarCod, &QPushButton::clicked, this, &TFValida::BtnTrocarCodClick);

    auto* row = new QHBoxLayout;
    row->addWidget(EdtCodigo, 1);
    row->addWidget(BtnTrocarCod);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    setFixedSize(372, 90);
}

void TFValida::showEvent(QShowEvent* event) {
    // Cleared on every showing, so a code from an earlier showing is never returned after a
    // showing that was closed another way.
    m_codigo.reset();
    EdtCodigo->clear();
    EdtCodigo->setFocus();
    QDialog::showEvent(event);
}

void TFValida::BtnTrocarCodClick() {
    // m_codigo is set before accept() closes the dialog, so it is already filled when the showing
    // ends.
    m_codigo = trimCode(EdtCodigo->text());
    conheceCodigo(*m_codigo);  // masked wherever the device echoes it
    accept();
}
