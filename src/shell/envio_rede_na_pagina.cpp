/*
 * Writes a network page's configuration files owner-only into the program folder, reads each
 * written one back without line breaks, and sends the texts through the request the page builds.
 * The response is shown as an outcome, and the code edit is emptied once the device has been
 * called.
 */
#include "shell/envio_rede_na_pagina.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "core/atomic_file.h"
#include "core/resposta.h"
#include "core/user_file.h"
#include "shell/call_sequence.h"
#include "shell/desfecho_na_pagina.h"
#include "shell/page_host.h"
#include "shell/prompter.h"

void enviaConfRede(PageHost& host, QLineEdit* codigo, const QList<envio_rede::Arquivo>& arquivos,
                   const PedidoDosTextos& pedido) {
    const QDir pasta(host.programFolder());
    for (const envio_rede::Arquivo& a : arquivos) {
        const QString path = pasta.filePath(a.nome);
        if (!a.conteudo) {
            QFile::remove(path);  // one that cannot be removed is not read back, so not sent
            continue;
        }
        QString erro;
        if (!atomic_file::write(path, *a.conteudo, atomic_file::Access::OwnerOnly, &erro)) {
            host.prompter().showMessage(envio_rede::msgNaoGravado(a.nome, erro));
            return;
        }
    }

    // One entry per file, in order; a removed file stays as nullopt so that positions still match
    // the list.
    envio_rede::Textos textos;
    for (const envio_rede::Arquivo& a : arquivos) {
        if (!a.conteudo) {
            textos.append(std::nullopt);
            continue;
        }
        const UserFile lido = readUserFileWithoutLineBreaks(pasta.filePath(a.nome));
        if (const auto falha = envio_rede::msgLeitura(a.nome, lido)) {
            host.prompter().showMessage(*falha);
            return;
        }
        textos.append(lido.bytes);
    }

    CallOptions opcoes;
    opcoes.statusAfterReading = true;
    const bool chamou = host.calls().run(pedido(textos), opcoes, [&host](const Resposta& r) {
        mostraDesfecho(host, envio_rede::le(r, host.msgFalhaComunicacao()));
    });
    // Kept when run() made no call, for example when the access check refused.
    if (chamou) codigo->clear();
}
