#include "shell/desfecho_na_pagina.h"

#include "operations/desfecho.h"
#include "shell/page_host.h"
#include "shell/prompter.h"

void mostraDesfecho(PageHost& host, const Desfecho& desfecho) {
    for (const QString& mensagem : desfecho.mensagens) host.prompter().showMessage(mensagem);
}
