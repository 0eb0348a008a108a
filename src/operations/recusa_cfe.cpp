#include "operations/recusa_cfe.h"

#include "core/resposta.h"
#include "core/resposta_documento.h"
#include "core/tabela_resultados.h"

namespace {

// The sale and the cancellation name no outcome of their own: only the busy code has its message.
const TabelaResultados kResultados{};

}  // namespace

bool recusada(DesfechoCFe& d, const Resposta& r, const DocumentoNaResposta& l, const char* sucesso,
              const QString& msgFalhaComunicacao) {
    if (r.codigoIgual(sucesso)) return false;
    // The device's busy code, or the exchange's when its wait ran out.
    if (const auto falha = kResultados.mensagem(r, msgFalhaComunicacao)) d.mensagens << *falha;
    d.apagaCFe = true;
    if (r.has(2)) d.mensagens << mensagemRecusa(l);
    return true;
}
