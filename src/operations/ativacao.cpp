/*
 * Validates the activation's input, turns the chosen state's list position into its IBGE code,
 * builds the ativarSAT request and reads the answer as one message. mensagemAtivacao, outside the
 * namespace, holds the reading. It tries the result table's fixed texts first, then the device's
 * own message field.
 */
#include "operations/ativacao.h"

#include "core/codigo_ativacao.h"
#include "core/input_helpers.h"
#include "core/tabela_resultados.h"
#include "core/tabela_uf.h"
#include "operations/regras_codigo.h"

namespace ativacao {

namespace {

// Only the success code has a fixed text here; other codes fall through to the device's message in
// mensagemAtivacao.
const TabelaResultados kResultados = {
    {"04000", "MFE Ativado corretamente, faltando associá-lo ao Aplic. Comercial."},
};

}  // namespace

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    if (auto r = recusaCodigoCurto(e.codigo, Campo::Codigo)) return r;
    if (auto r = recusaCodigoCurto(e.confirmacao, Campo::Confirmacao)) return r;
    // Both lengths are checked before the comparison, so a short code is refused as short rather
    // than as a mismatch.
    if (trimCode(e.codigo) != trimCode(e.confirmacao))
        return Recusa<Campo>{QStringLiteral("Erro na confirmação do Código de Ativação."), Campo::Codigos};
    if (!isCNPJ(e.cnpj.trimmed())) return Recusa<Campo>{QStringLiteral("CNPJ inválido."), Campo::Cnpj, false};
    if (!codigoUf(e.uf)) return Recusa<Campo>{QStringLiteral("UF inválida."), Campo::Uf, false};
    return std::nullopt;
}

Parametros parametros(const Entrada& e) {
    // The state is stored as its list position, so index 5 is stored as "5", not as its IBGE code.
    return {e.cnpj.trimmed(), QString::number(e.uf)};
}

QString aviso() {
    return QStringLiteral(
        "Por favor aguarde.\n\rEsta função pode demorar alguns minutos.\n\n\rClique OK para continuar.");
}

DeviceRequest pedido(const Entrada& e) {
    // The certificate type's place gives the sub-command: AC-SEFAZ 1, ICP-Brasil 2, renewal 3.
    return mfe::ativarSAT(e.tipoCertificado + 1, trimCode(e.codigo), e.cnpj.trimmed(),
                          codigoUf(e.uf).value_or(0));
}

Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    Desfecho d;
    if (const auto mensagem = mensagemAtivacao(resposta, msgFalhaComunicacao)) d.mensagens << *mensagem;
    return d;
}

std::optional<int> codigoUf(int indice) {
    // -1 (no state chosen) and any place past the table's end give nothing instead of indexing out
    // of range.
    if (indice < 0 || indice >= int(TabelaUF.size())) return std::nullopt;
    return QString::fromLatin1(TabelaUF[std::size_t(indice)].codigoIbge).toInt();
}

}  // namespace ativacao

std::optional<QString> mensagemAtivacao(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    if (const auto fixa = ativacao::kResultados.mensagem(resposta, msgFalhaComunicacao)) return fixa;
    // Field 2 is the device's message; a response that ends before it yields nothing rather than
    // an empty text.
    if (!resposta.has(2)) return std::nullopt;
    return resposta.texto(2);
}
