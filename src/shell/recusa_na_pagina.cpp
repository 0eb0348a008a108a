#include "shell/recusa_na_pagina.h"

#include <QLineEdit>

#include "shell/page_host.h"
#include "shell/prompter.h"

void mostraRecusa(PageHost& host, const QString& mensagem, QWidget* campo, bool esvazia) {
    host.prompter().showMessage(mensagem);
    if (!campo) return;
    if (esvazia)
        if (auto* edit = qobject_cast<QLineEdit*>(campo)) edit->clear();
    campo->setFocus();
}
