/*
 * Checks the activation code, turns each code-only operation into its device request and reads the
 * answer into a message. valida runs before pedido, and le handles the response that follows.
 */
#include "operations/operacao_com_codigo.h"

#include "core/codigo_ativacao.h"
#include "operations/regras_codigo.h"

namespace operacao_com_codigo {

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    auto recusa = recusaCodigoCurto(e.codigo, Campo::Codigo);
    // Only the focus flag is overridden; the message, the field and the emptying stay as
    // recusaCodigoCurto set them.
    if (recusa) recusa->foca = false;
    return recusa;
}

DeviceRequest pedido(const Entrada& e) {
    const QString codigo = trimCode(e.codigo);
    switch (e.operacao) {
        case Operacao::Bloqueio:
            return mfe::bloquearSAT(codigo);
        case Operacao::Desbloqueio:
            return mfe::desbloquearSAT(codigo);
        // AtualizacaoSoftware leaves the switch here and reaches the final return.
        case Operacao::AtualizacaoSoftware:
            break;
    }
    return mfe::atualizarSoftwareSAT(codigo);
}

Desfecho le(const Resposta& resposta, const QString&) {
    Desfecho d;
    // The outcome holds only what codigoEMensagem yields; when it yields nothing, the outcome has
    // no messages.
    if (const auto mensagem = codigoEMensagem(resposta)) d.mensagens << *mensagem;
    return d;
}

}  // namespace operacao_com_codigo

QString avisoDesativacao() {
    return QStringLiteral(
        "Atenção:\n\rVerifique se após finalizar esta função o LED \"MFE Bloqueado\" está piscando.\n\r"
        "Isto indica que o processo de DESATIVAÇÂO foi concluído na retaguarda da SEFAZ.\n\r"
        "Para que o MFE recupere as configurações de fábrica você deve agora pressionar o botão reset por 5 "
        "segundos.\n\rPor favor aguarde.\n\rEsta função pode demorar alguns minutos.\n\n\rClique OK para "
        "continuar.");
}
