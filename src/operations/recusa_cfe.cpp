#include "operations/recusa_cfe.h"

#include "core/resposta.h"
#include "core/resposta_documento.h"

bool recusada(ResultadoCFe& d, const Resposta& r, const DocumentoNaResposta& l, const char* sucesso,
              const QString& msgFalhaComunicacao) {
    if (r.codigoIgual(sucesso)) return false;
    // The device's busy code, or the exchange's when its wait ran out.
    if (isCodigoOcupado(l.codigo)) d.mensagens << msgFalhaComunicacao;
    d.apagaCFe = true;
    if (r.has(2)) d.mensagens << mensagemRecusa(l);
    return true;
}
