/*
 * Connects a network-configuration page to the device call: the operation's files are written
 * before anything is sent, and the code edit is cleared only when run reports that the call was
 * made.
 */
#include "pages/envio_rede_na_pagina.h"

#include <QLineEdit>

#include "core/resposta.h"
#include "operations/envio_rede_arquivos.h"
#include "shell/call_sequence.h"
#include "shell/desfecho_na_pagina.h"
#include "shell/page_host.h"
#include "shell/prompter.h"

void enviaConfRede(PageHost& host, QLineEdit* codigo, const QList<envio_rede::Arquivo>& arquivos,
                   const PedidoDosTextos& pedido) {
    // A write or read-back failure returns before the call, so the typed code stays for another
    // try.
    const envio_rede::ArquivosGravados gravados = envio_rede::gravaArquivos(host.programFolder(), arquivos);
    if (gravados.falha) {
        host.prompter().showMessage(*gravados.falha);
        return;
    }
    CallOptions opcoes;
    opcoes.statusAfterReading = true;
    const bool chamou = host.calls().run(pedido(gravados.textos), opcoes, [&host](const Resposta& r) {
        mostraDesfecho(host, envio_rede::le(r, host.msgFalhaComunicacao()));
    });
    if (chamou) codigo->clear();
}
