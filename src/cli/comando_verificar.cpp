#include <QElapsedTimer>
#include <QJsonArray>

#include "cli/chamada_com_prazo.h"
#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/falha.h"
#include "cli/relato.h"
#include "core/mascara_segredos.h"
#include "device/device_access.h"
#include "operations/consulta_status.h"
#include "operations/verificacao.h"

// The monitoring plugins' conventions: the exit status is the state (a usage error is UNKNOWN), the
// first line is the summary with the performance data after "|", details follow on their own lines,
// and the whole check, device calls included, ends within --timeout.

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
const OpcaoNumero kTimeout({QStringLiteral("t"), QStringLiteral("timeout")},
                           QStringLiteral("UNKNOWN se a verificação não termina em SEGUNDOS (padrão: %1)."),
                           QStringLiteral("SEGUNDOS"), verificacao::kTimeoutPadrao);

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

// One line of text, as monitoring engines take it: no line break, no ";" (a separator to them).
QString umaLinha(const QString& texto) {
    return comoTexto(texto).simplified().replace(QLatin1Char(';'), QLatin1Char(','));
}

struct Verificacao {
    verificacao::Veredito resultado;
    Resposta resposta;  // what the device answered; empty when nothing was asked or nothing came
    double segundos = 0;
};

void escreve(Contexto& c, const Verificacao& v, const verificacao::Limites& limites) {
    const QString perf = verificacao::desempenho(v.resultado, limites, v.segundos);
    if (c.json) {
        // Nothing asked: no answer at all; asked and nothing came: its session number, no fields.
        const bool perguntado = !v.resposta.retorno().isEmpty() || !v.resposta.numSessao().isEmpty();
        Relato relato{perguntado ? std::optional<Resposta>(v.resposta) : std::nullopt, {}, {}, {}};
        if (v.resposta.retorno().isEmpty()) {
            // Nothing came: the reason is the message.
            relato.mensagens << v.resultado.motivos.value(0);
            relato.comCampos = false;
        }
        if (const QString falha = nomeDaFalha(v.resposta.falha()); !falha.isEmpty()) relato.falha = falha;
        relato.extra.insert(QStringLiteral("estado"), verificacao::nome(v.resultado.estado));
        relato.extra.insert(QStringLiteral("motivos"), QJsonArray::fromStringList(v.resultado.motivos));
        relato.extra.insert(QStringLiteral("desempenho"), perf);
        escreveRelato(c, relato);
        return;
    }
    QTextStream& out = *c.ambiente.saida;
    out << umaLinha(mascara::texto(verificacao::resumo(v.resultado))) << QStringLiteral(" | ") << perf
        << '\n';
    for (const QString& linha : v.resultado.medidas.detalhes) out << umaLinha(mascara::texto(linha)) << '\n';
    out.flush();
}

// Nothing could be asked, or nothing came: an unknown state, for one reason.
verificacao::Veredito desconhecido(const QString& motivo) {
    verificacao::Veredito r;
    r.estado = verificacao::Estado::UNKNOWN;
    r.motivos << umaLinha(motivo);
    return r;
}

// The usage error's line, on the error output; the status is UNKNOWN's.
int usoErrado(Contexto& c, const QString& texto) {
    *c.ambiente.erros << texto << '\n';
    c.ambiente.erros->flush();
    if (c.json) escreveErroDeUsoJson(*c.ambiente.saida, c.comando.nome, texto);
    return saidaDoEstado(verificacao::Estado::UNKNOWN);
}

int executa(Contexto& c) {
    QElapsedTimer relogio;
    relogio.start();
    verificacao::Limites limites;
    const auto dias = c.le(kDiasSemTransmissao);
    const auto pendentes = c.le(kPendentes);
    const auto certificado = c.le(kDiasCertificado);
    if (!dias || !pendentes || !certificado)
        return usoErrado(c, QStringLiteral("Os limites de verificar são números inteiros a partir de 0."));
    const auto timeout = c.le(kTimeout);
    if (!timeout || *timeout < 1)
        return usoErrado(
            c, QStringLiteral("O tempo de --timeout é um número inteiro de segundos, a partir de 1."));
    limites = {*dias, *pendentes, *certificado};

    Verificacao v;
    const auto termina = [&](bool chamadaPresa) {
        v.segundos = relogio.elapsed() / 1000.0;
        escreve(c, v, limites);
        const int status = saidaDoEstado(v.resultado.estado);
        // A call stuck in the driver library must not keep the program alive.
        if (chamadaPresa && c.ambiente.encerra) c.ambiente.encerra(status);
        return status;
    };
    // No device: said in the summary line, never on the error output.
    const std::shared_ptr<DeviceAccess> device = c.acesso->dispositivo();
    if (!device) {
        v.resultado = desconhecido(c.acesso->erro());
        v.resposta = Resposta(QString(), {}, c.acesso->falha());
        return termina(false);
    }
    const auto codigo = c.codigo();
    if (!codigo) {
        v.resultado = desconhecido(QStringLiteral("sem código de ativação"));
        return termina(false);
    }

    const std::chrono::milliseconds prazo = std::chrono::seconds(*timeout);
    const auto resta = [&] { return prazo - std::chrono::milliseconds(relogio.elapsed()); };
    const bool integrador = device->accessMode() == QLatin1String("INTEGRADOR");
    const DeviceRequest pedido = consulta_status::mfe::pedido({*codigo});
    std::optional<Resposta> r = chamaComPrazo(device, pedido, resta());
    bool presa = !r;
    // A device busy with a sale answers its busy code: asked once more while time is left.
    if (r && r->falha() == FalhaChamada::Ocupado && resta() > std::chrono::milliseconds(0)) {
        if (auto outra = chamaComPrazo(device, pedido, resta()))
            r = outra;
        else
            presa = true;
    }
    // The exchange gave up at the bound: as much a call that did not come back in time.
    if (!r || (integrador && r->falha() == FalhaChamada::SemResposta)) {
        v.resultado = desconhecido(verificacao::msgSemResposta(*timeout));
        v.resposta = Resposta(QString(), r ? r->numSessao() : QString(), FalhaChamada::SemResposta);
        return termina(presa);
    }
    v.resposta = *r;
    v.resultado = verificacao::avalia(*r, limites, c.ambiente.agora());
    return termina(presa);
}

}  // namespace

const Comando& comandoVerificar() {
    static const Comando comando{
        QStringLiteral("verificar"),
        QStringLiteral("Verificação para monitoramento; a primeira linha é \"MFE OK - ...\"."),
        {&kDiasSemTransmissao, &kPendentes, &kDiasCertificado, &kTimeout},
        {},
        true,
        executa};
    return comando;
}
