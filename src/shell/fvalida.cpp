#include "shell/fvalida.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/codigo_ativacao.h"
#include "shell/shared_state.h"

TFValida::TFValida(SharedState& state, QWidget* parent) : QDialog(parent), m_state(state) {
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
    m_state.ValidaCancelado = true;
}

void TFValida::showEvent(QShowEvent* event) {
    m_state.CodigoValidado.clear();
    m_state.ValidaCancelado = true;
    EdtCodigo->clear();
    EdtCodigo->setFocus();
    QDialog::showEvent(event);
}

void TFValida::BtnTrocarCodClick() {
    m_state.CodigoValidado = trimCode(EdtCodigo->text());
    m_state.ValidaCancelado = false;
    accept();
}
