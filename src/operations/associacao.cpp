/*
 * Checks the association's input, derives the signature and the joined CNPJ value from it, and
 * builds the request and the reading of its answer. pedido and parametros expect valida to have
 * passed first.
 */
#include "operations/associacao.h"

#include "core/codigo_ativacao.h"
#include "core/input_helpers.h"
#include "operations/regras_codigo.h"

namespace associacao {

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    if (!isCNPJ(e.cnpjContribuinte.trimmed()))
        return Recusa<Campo>{QStringLiteral("CNPJ Contribuinte inválido."), Campo::CnpjContribuinte, false};
    if (!isCNPJ(e.cnpjSoftwareHouse.trimmed()))
        return Recusa<Campo>{QStringLiteral("CNPJ Software House inválido."), Campo::CnpjSoftwareHouse,
                             false};
    // With a file, a failed read is refused with the reader's own error text before the code's
    // length is judged. A successful read still needs the path field filled, which is checked
    // below.
    if (e.forma == Forma::Arquivo && !e.arquivo.assinatura)
        return Recusa<Campo>{e.arquivo.erro, Campo::Assinatura, false};
    if (auto r = recusaCodigoCurto(e.codigo, Campo::Codigo)) return r;
    if (e.campoAssinatura.trimmed().isEmpty())
        return Recusa<Campo>{
            QStringLiteral("O campo \"Assinatura da Aplic. Comercial\" deve ser preenchido!"),
            Campo::Assinatura, false};
    return std::nullopt;
}

QString assinatura(const Entrada& e) {
    // A signature from a file is not trimmed, and an unread file gives an empty string.
    return e.forma == Forma::Arquivo ? e.arquivo.assinatura.value_or(QString()) : e.campoAssinatura.trimmed();
}

QString cnpjValue(const QString& cnpjSoftwareHouse, const QString& cnpjContribuinte) {
    // Plain concatenation with no separator, software house first: two 14-digit CNPJs give a
    // 28-character value.
    return cnpjSoftwareHouse + cnpjContribuinte;
}

Parametros parametros(const Entrada& e) {
    return {assinatura(e), e.cnpjSoftwareHouse.trimmed()};
}

DeviceRequest pedido(const Entrada& e) {
    return mfe::associarAssinatura(trimCode(e.codigo),
                                   cnpjValue(e.cnpjSoftwareHouse.trimmed(), e.cnpjContribuinte.trimmed()),
                                   assinatura(e));
}

// The communication-failure text is ignored: whatever the code, only the code-and-message text is
// shown, when there is one.
Desfecho le(const Resposta& resposta, const QString&) {
    Desfecho d;
    if (const auto mensagem = codigoAvisoEMensagem(resposta)) d.mensagens << *mensagem;
    return d;
}

}  // namespace associacao
