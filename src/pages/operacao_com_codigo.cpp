/*
 * Validates the typed code before any call; a refusal points at the one edit, whatever field it
 * names.
 */
#include "pages/operacao_com_codigo.h"

#include <QLineEdit>

#include "core/resposta.h"
#include "shell/call_sequence.h"
#include "shell/desfecho_na_pagina.h"
#include "shell/page_host.h"
#include "shell/recusa_na_pagina.h"

void executaComCodigo(PageHost& host, QLineEdit* edit, operacao_com_codigo::Operacao operacao) {
    namespace op = operacao_com_codigo;
    const op::Entrada entrada{operacao, edit->text()};
    if (const auto recusa = op::valida(entrada)) {
        mostraRecusa(host, *recusa, [edit](op::Campo) { return edit; });
        return;
    }
    const bool chamou = host.calls().run(op::pedido(entrada), {}, [&host](const Resposta& resposta) {
        mostraDesfecho(host, op::le(resposta, host.msgFalhaComunicacao()));
    });
    // Cleared only when run reports that a call was made, so a refused access check leaves the
    // code in place.
    if (chamou) edit->clear();
}
