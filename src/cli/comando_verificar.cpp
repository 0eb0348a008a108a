#include <QJsonArray>

#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/mascara_segredos.h"
#include "operations/verificacao.h"

namespace {

// The monitoring plugins' exit statuses.
int saidaDoEstado(verificacao::Estado estado) {
    switch (estado) {
        case verificacao::Estado::OK:
            return 0;
        case verificacao::Estado::WARNING:
            return 1;
        case verificacao::Estado::CRITICAL:
            return 2;
        case verificacao::Estado::UNKNOWN:
            break;
    }
    return 3;
}

// A limit given on the command line: a whole number from 0.
std::optional<int> limite(const Contexto& c, const QString& opcao, int padrao) {
    if (!c.parser.isSet(opcao)) return padrao;
    bool ok = false;
    const int n = c.parser.value(opcao).toInt(&ok, 10);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

// Nothing could be asked: the one-line summary of an unknown state.
int desconhecido(Contexto& c, const QString& motivo) {
    verificacao::Veredito r;
    r.estado = verificacao::Estado::UNKNOWN;
    r.motivos << comoTexto(motivo).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (c.json) {
        // Nothing was asked: no session, no code, no fields.
        Relato relato{Resposta(), {r.motivos.first()}, {}, {}};
        relato.extra.insert(QStringLiteral("sessao"), QJsonValue());
        relato.extra.insert(QStringLiteral("estado"), verificacao::nome(r.estado));
        relato.extra.insert(QStringLiteral("motivos"), QJsonArray::fromStringList(r.motivos));
        escreveRelato(c, relato);
    } else {
        *c.ambiente.saida << mascara::texto(verificacao::resumo(r)) << '\n';
        c.ambiente.saida->flush();
    }
    return saidaDoEstado(r.estado);
}

}  // namespace

int executaVerificar(Contexto& c) {
    verificacao::Limites limites;
    const auto dias = limite(c, QStringLiteral("dias-sem-transmissao"), limites.diasSemTransmissao);
    const auto pendentes = limite(c, QStringLiteral("pendentes"), limites.pendentes);
    const auto certificado = limite(c, QStringLiteral("dias-certificado"), limites.diasCertificado);
    if (!dias || !pendentes || !certificado) {
        *c.ambiente.erros << QStringLiteral("Os limites de verificar são números inteiros a partir de 0.\n");
        c.ambiente.erros->flush();
        return 64;
    }
    limites = {*dias, *pendentes, *certificado};
    // No device: said in the summary line, never on the error output.
    if (!c.acesso->erro().isEmpty()) return desconhecido(c, c.acesso->erro());
    const auto codigo = c.codigo();
    if (!codigo) return desconhecido(c, QStringLiteral("sem código de ativação"));

    const auto chamada = c.chamada(verificacao::pedido(*codigo));
    if (!chamada) return desconhecido(c, c.acesso->erro());
    const Resposta& r = *chamada;
    const verificacao::Veredito v = verificacao::avalia(r, limites, c.ambiente.agora());
    Relato relato{r, {}, {verificacao::resumo(v)}, {}};
    relato.extra.insert(QStringLiteral("estado"), verificacao::nome(v.estado));
    relato.extra.insert(QStringLiteral("motivos"), QJsonArray::fromStringList(v.motivos));
    if (c.json) {
        escreveRelato(c, relato);
    } else {
        // Only the summary: monitoring systems show the first line.
        *c.ambiente.saida << mascara::texto(relato.linhas.first()) << '\n';
        c.ambiente.saida->flush();
    }
    return saidaDoEstado(v.estado);
}
