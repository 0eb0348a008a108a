#include <QJsonArray>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/falha.h"
#include "cli/relato.h"
#include "core/mascara_segredos.h"
#include "operations/direct_call.h"
#include "operations/verificacao.h"

namespace {

const OpcaoNumero kDiasSemTransmissao(
    {QStringLiteral("dias-sem-transmissao")},
    QStringLiteral("WARNING se a última transmissão tem mais de N dias (padrão: %1)."), QStringLiteral("N"),
    verificacao::Limites{}.diasSemTransmissao);
const OpcaoNumero kPendentes({QStringLiteral("pendentes")},
                            QStringLiteral("WARNING com mais de N CF-e pendentes de envio (padrão: %1)."),
                            QStringLiteral("N"), verificacao::Limites{}.pendentes);
const OpcaoNumero kDiasCertificado(
    {QStringLiteral("dias-certificado")},
    QStringLiteral("WARNING se o certificado vence em até N dias (padrão: %1)."), QStringLiteral("N"),
    verificacao::Limites{}.diasCertificado);

// The monitoring plugins' exit statuses.
int saidaDoEstado(verificacao::Estado estado) {
    switch (estado) {
        case verificacao::Estado::OK:
            return saida::plugin::kOk;
        case verificacao::Estado::WARNING:
            return saida::plugin::kWarning;
        case verificacao::Estado::CRITICAL:
            return saida::plugin::kCritical;
        case verificacao::Estado::UNKNOWN:
            break;
    }
    return saida::plugin::kUnknown;
}

// Nothing could be asked: the one-line summary of an unknown state.
int desconhecido(Contexto& c, const QString& motivo, const std::optional<QString>& falha) {
    verificacao::Resultado r;
    r.estado = verificacao::Estado::UNKNOWN;
    r.motivos << comoTexto(motivo).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (c.json) {
        // Nothing was asked: no session, no code, no fields.
        Relato relato{std::nullopt, {r.motivos.first()}, {}, {}, falha};
        relato.extra.insert(QStringLiteral("estado"), verificacao::nome(r.estado));
        relato.extra.insert(QStringLiteral("motivos"), QJsonArray::fromStringList(r.motivos));
        escreveRelato(c, relato);
    } else {
        *c.ambiente.saida << mascara::texto(verificacao::resumo(r)) << '\n';
        c.ambiente.saida->flush();
    }
    return saidaDoEstado(r.estado);
}

int executa(Contexto& c) {
    const auto dias = c.le(kDiasSemTransmissao);
    const auto pendentes = c.le(kPendentes);
    const auto certificado = c.le(kDiasCertificado);
    if (!dias || !pendentes || !certificado) {
        const QString erro = QStringLiteral("Os limites de verificar são números inteiros a partir de 0.");
        *c.ambiente.erros << erro << '\n';
        c.ambiente.erros->flush();
        if (c.json) escreveErroDeUsoJson(*c.ambiente.saida, c.comando.nome, erro);
        return saida::kUsoErrado;
    }
    const verificacao::Limites limites{*dias, *pendentes, *certificado};
    if (!c.acesso.device) return desconhecido(c, c.acesso.erro, QString::fromLatin1(falha::kSemBiblioteca));
    const auto codigo = c.codigo();
    if (!codigo) return desconhecido(c, QStringLiteral("sem código de ativação"), std::nullopt);

    const Resposta r = callDirect(*c.acesso.device, verificacao::pedido(*codigo));
    const verificacao::Resultado v = verificacao::avalia(r, limites, c.ambiente.agora());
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

}  // namespace

const Comando& comandoVerificar() {
    static const Comando comando{
        QStringLiteral("verificar"),
        QStringLiteral("Verificação para monitoramento; a primeira linha é \"MFE OK - ...\"."),
        {&kDiasSemTransmissao, &kPendentes, &kDiasCertificado},
        {},
        true,
        executa};
    return comando;
}
