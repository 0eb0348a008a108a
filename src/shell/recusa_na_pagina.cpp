/*
 * Shows a refusal message, then optionally clears each field that is a QLineEdit and focuses the
 * first field; the single-field form wraps its field in a one-item list, or an empty list for
 * null.
 */
#include "shell/recusa_na_pagina.h"

#include <QLineEdit>

#include "shell/page_host.h"
#include "shell/prompter.h"

void mostraRecusa(PageHost& host, const QString& mensagem, QWidget* campo, bool esvazia, bool foca) {
    mostraRecusa(host, mensagem, campo ? QList<QWidget*>{campo} : QList<QWidget*>{}, esvazia, foca);
}

void mostraRecusa(PageHost& host, const QString& mensagem, const QList<QWidget*>& campos, bool esvazia,
                  bool foca) {
    host.prompter().showMessage(mensagem);
    if (esvazia)
        for (QWidget* campo : campos)
            if (auto* edit = qobject_cast<QLineEdit*>(campo)) edit->clear();
    if (foca && !campos.isEmpty() && campos.first()) campos.first()->setFocus();
}
