#include "cli/codigos_saida.h"

#include "core/resposta.h"
#include "core/tabela_resultados.h"

namespace saida {

int paraResposta(const Resposta& resposta) {
    const auto codigo = resposta.codigo();
    if (!codigo || codigo->size() != 5 || TabelaResultados::ocupado(*codigo)) return kSemResposta;
    return codigo->endsWith(QLatin1String("000")) ? kSucesso : kRecusado;
}

}  // namespace saida
