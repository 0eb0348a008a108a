/*
 * Builds the single-interface network page, whose one control is the proxy password field in a
 * form row.
 */
#include "operations/pagina_conf_rede.h"

#include <QFormLayout>
#include <QLineEdit>

PaginaConfRede::PaginaConfRede(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabConfRede"), QStringLiteral("PanelConfRede"),
                    QStringLiteral("CONFIGURAÇÕES DE REDE"), parent) {
    Edtproxy_senha = new QLineEdit(this);
    Edtproxy_senha->setObjectName(QStringLiteral("Edtproxy_senha"));
    // Password echo mode masks the typed characters on screen.
    Edtproxy_senha->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Senha do Proxy:"), Edtproxy_senha);
    body()->addLayout(form);
    body()->addStretch(1);
}
