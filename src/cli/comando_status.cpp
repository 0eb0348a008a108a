#include <QJsonArray>
#include <QJsonObject>

#include "cli/chamada.h"
#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "cli/status_json.h"
#include "operations/consulta_status.h"

namespace {

const OpcaoMarcada kMfe({QStringLiteral("mfe")},
                        QStringLiteral("Leiaute MFE (ConsultarStatusOperacionalMFE)."));

int executa(Contexto& c) {
    const bool mfe = c.le(kMfe);
    const auto leiaute = mfe ? consulta_status::Leiaute::MFE : consulta_status::Leiaute::SAT;
    const auto codigo = c.codigo();
    if (!codigo) return semCodigo(c);
    const auto r = chama(c, consulta_status::pedido(leiaute, *codigo));
    if (!r) return saida::kSemResposta;
    const Desfecho lido = consulta_status::le(leiaute, *r, c.acesso.msgFalhaComunicacao);
    Relato relato{*r, lido.mensagens, {}, {}};
    relato.extra.insert(QStringLiteral("leiaute"), mfe ? QStringLiteral("mfe") : QStringLiteral("sat"));
    if (r->codigoIgual("10000")) {
        relato.linhas = lido.linhas.value_or(QStringList{});
        relato.extra.insert(QStringLiteral("status"), statusEmJson(*r, mfe));
        // The page's listing, for people.
        relato.extra.insert(QStringLiteral("listagem"), QJsonArray::fromStringList(relato.linhas));
    }
    escreveRelato(c, relato);
    return saida::paraResposta(*r);
}

}  // namespace

const Comando& comandoStatus() {
    static const Comando comando{QStringLiteral("status"),
                                 QStringLiteral("Status operacional, no leiaute SAT ou no leiaute MFE."),
                                 {&kMfe},
                                 {},
                                 true,
                                 executa};
    return comando;
}
