/*
 * Builds the activation page: one form row with a combo box that lists each state abbreviation
 * from TabelaUF, in table order.
 */
#include "operations/pagina_ativacao.h"

#include <QComboBox>
#include <QFormLayout>

#include "core/tabela_uf.h"

PaginaAtivacao::PaginaAtivacao(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabAtivar"), QStringLiteral("Panel3"),
                    QStringLiteral("ATIVAÇÃO DO MFE"), parent) {
    cbo = new QComboBox(this);
    cbo->setObjectName(QStringLiteral("cbo"));
    for (const UnidadeFederativa& uf : TabelaUF) cbo->addItem(QLatin1String(uf.sigla));
    // The combo starts with no state chosen, so it shows blank until the user picks one.
    cbo->setCurrentIndex(-1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("UF:"), cbo);
    body()->addLayout(form);
    body()->addStretch(1);
}
