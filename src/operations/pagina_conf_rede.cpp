#include "operations/pagina_conf_rede.h"

#include <QFormLayout>
#include <QLineEdit>

PaginaConfRede::PaginaConfRede(QWidget* parent)
    : PageFrame(QStringLiteral("TabConfRede"), QStringLiteral("PanelConfRede"),
                QStringLiteral("CONFIGURAÇÕES DE REDE"), parent) {
    Edtproxy_senha = new QLineEdit(this);
    Edtproxy_senha->setObjectName(QStringLiteral("Edtproxy_senha"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Senha do Proxy:"), Edtproxy_senha);
    body()->addLayout(form);
    body()->addStretch(1);
}
