/*
 * Builds the exit-status tables that the help and the manual list, one for the ordinary commands
 * and one for verificar's plugin statuses, and maps a device response to a status.
 */
#include "cli/codigos_saida.h"

#include "core/resposta.h"
#include "core/tabela_resultados.h"

namespace saida {

QList<Descricao> tabela() {
    return {
        {kSucesso, QStringLiteral("sucesso do MFE")},
        {kRecusado, QStringLiteral("recusado pelo MFE")},
        {kSemResposta, QStringLiteral("sem resposta, MFE ocupado ou resposta ilegível")},
        {kUsoErrado, QStringLiteral("uso errado")},
        {kErroAoGravar, QStringLiteral("erro ao gravar (o arquivo de -o, o relatório ou a saída padrão)")},
    };
}

QList<Descricao> tabelaDoPlugin() {
    return {
        {plugin::kOk, QStringLiteral("OK")},
        {plugin::kWarning, QStringLiteral("WARNING")},
        {plugin::kCritical, QStringLiteral("CRITICAL")},
        {plugin::kUnknown, QStringLiteral("UNKNOWN")},
    };
}

int paraResposta(const Resposta& resposta) {
    const auto codigo = resposta.codigo();
    // A missing code, a code that is not five characters long, or one that
    // TabelaResultados::ocupado accepts all count as no answer; otherwise "06000" ends in 000 and
    // gives kSucesso, and "06001" gives kRecusado.
    if (!codigo || codigo->size() != 5 || TabelaResultados::ocupado(*codigo)) return kSemResposta;
    return codigo->endsWith(QLatin1String("000")) ? kSucesso : kRecusado;
}

}  // namespace saida
