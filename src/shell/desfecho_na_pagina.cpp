/*
 * Hands an outcome's messages, each masked, to the prompter one by one.
 */
#include "shell/desfecho_na_pagina.h"

#include "core/mascara_segredos.h"
#include "operations/desfecho.h"
#include "shell/page_host.h"
#include "shell/prompter.h"

void mostraDesfecho(PageHost& host, const Desfecho& desfecho) {
    mostraMensagens(host, desfecho.mensagens);
}

void mostraMensagens(PageHost& host, const QStringList& mensagens) {
    // An empty list shows nothing.
    for (const QString& mensagem : mensagens) host.prompter().showMessage(mascara::texto(mensagem));
}
