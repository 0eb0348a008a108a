/*
 * Health check of the device from its operational status answer. avalia first sorts out call
 * failures and return codes. Only on 10000 does it run the field checks, which add findings to
 * Achados and measures to Medidas. Achados turns the findings into a Veredito: its state is the
 * greatest Estado found, and its reasons are ordered by that state. nome, resumo and desempenho
 * render a verdict as text and performance items. leituraDoStatus reads the same fields without
 * judging them, for the report.
 */
#include "operations/verificacao.h"

#include <algorithm>
#include <utility>

#include "core/ansi_codec.h"
#include "core/status_listing.h"
#include "core/tabela_resultados.h"

namespace verificacao {

namespace {

// Fields of the operational status (MFE layout).
constexpr int kMemoriaTotal = 15;           // "4 GBytes"
constexpr int kMemoriaUsada = 16;           // "64 KBytes"
constexpr int kUltimaTransmissao = 23;      // AAAAMMDDhhmmss; all zeros: nothing sent yet
constexpr int kVencimentoCertificado = 26;  // AAAAMMDD
constexpr int kEstadoOperacao = 27;         // 0 unblocked, 1 to 4 blocked, 10 violated
constexpr int kPendentes = 57;

// How far ahead of this machine's clock the device's clock may run before a time it gives is
// impossible rather than a clock slightly off.
constexpr qint64 kToleranciaRelogioSegundos = 86400;

// Findings are kept in the order they were added.
class Achados {
public:
    void add(Estado estado, const QString& motivo) { m_achados.append({estado, motivo}); }
    // The stable sort puts higher Estado values first and keeps findings of equal state in their
    // order of addition. With no findings, the verdict keeps its default state and has no reasons,
    // which resumo shows as "em operação".
    Veredito resultado() const {
        Veredito r;
        auto ordenados = m_achados;
        std::stable_sort(ordenados.begin(), ordenados.end(),
                         [](const auto& a, const auto& b) { return int(a.first) > int(b.first); });
        for (const auto& [estado, motivo] : ordenados) {
            r.estado = std::max(r.estado, estado);
            r.motivos << motivo;
        }
        return r;
    }

private:
    QList<std::pair<Estado, QString>> m_achados;
};

// Memory never adds a finding. The detail line appears only when the used amount parsed, and it
// shows the raw trimmed texts, so the total may be blank.
void memoria(Medidas& m, const Resposta& status) {
    m.memoriaUsada = bytesDaMemoria(status.texto(kMemoriaUsada));
    m.memoriaTotal = bytesDaMemoria(status.texto(kMemoriaTotal));
    if (m.memoriaUsada)
        m.detalhes << QStringLiteral("Memória usada: %1 de %2")
                          .arg(status.texto(kMemoriaUsada).trimmed(), status.texto(kMemoriaTotal).trimmed());
}

// Unreadable or negative values are UNKNOWN, 0 adds nothing, and 10 is violated. Values from 1 up
// to the table size are named from EstadosBloqueio. Anything else, e.g. 11, gives "fora de
// operação (estado 11)". Every value other than 0 that parses and is not negative is CRITICAL.
void estadoOperacao(Achados& a, const Resposta& status) {
    const auto estado = status.inteiro(kEstadoOperacao);
    if (!estado) {
        a.add(Estado::UNKNOWN, QStringLiteral("estado de operação ilegível"));
        return;
    }
    if (*estado == 0) return;
    if (*estado < 0) {
        a.add(Estado::UNKNOWN, QStringLiteral("estado de operação impossível (%1)").arg(*estado));
        return;
    }
    if (*estado == 10) {
        a.add(Estado::CRITICAL, QStringLiteral("MFE violado"));
    } else if (*estado > 0 && *estado < int(EstadosBloqueio.size())) {
        a.add(Estado::CRITICAL,
              QStringLiteral("MFE bloqueado (%1)").arg(QString::fromLatin1(EstadosBloqueio[*estado])));
    } else {
        a.add(Estado::CRITICAL, QStringLiteral("MFE fora de operação (estado %1)").arg(*estado));
    }
}

void ultimaTransmissao(Achados& a, Medidas& m, const Resposta& status, const Limites& limites,
                       const QDateTime& agora) {
    // A missing field becomes "", which skips the zeros test, fails to parse and is reported as
    // unreadable.
    const QString campo = status.campo(kUltimaTransmissao).value_or(QString()).trimmed();
    if (!campo.isEmpty() && campo.count(QLatin1Char('0')) == campo.size()) {  // nothing sent yet
        m.detalhes << QStringLiteral("Última transmissão: nenhuma");
        return;
    }
    const QDateTime quando = QDateTime::fromString(campo, QStringLiteral("yyyyMMddHHmmss"));
    if (!quando.isValid()) {
        a.add(Estado::UNKNOWN, QStringLiteral("horário da última transmissão ilegível"));
        return;
    }
    // Only a time more than one day ahead is refused. Within that tolerance the negative age is
    // clamped to 0 for the measure.
    if (agora.secsTo(quando) > kToleranciaRelogioSegundos) {
        a.add(Estado::UNKNOWN, QStringLiteral("horário da última transmissão no futuro (%1)")
                                   .arg(quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
        return;
    }
    // The message uses whole days, truncated, while the measure keeps the fraction. For example,
    // 36 hours gives dias 1 and diasSemTransmissao 1.5.
    const qint64 dias = quando.secsTo(agora) / 86400;
    m.diasSemTransmissao = std::max<qint64>(0, quando.secsTo(agora)) / 86400.0;
    m.detalhes << QStringLiteral("Última transmissão: %1")
                      .arg(quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // The comparison is in seconds. With a limit of 3, exactly 3 days does not warn, but 3 days
    // and 1 s warns with "há 3 dias".
    if (quando.secsTo(agora) > qint64(limites.diasSemTransmissao) * 86400)
        a.add(Estado::WARNING, QStringLiteral("última transmissão há %1 dias").arg(dias));
}

void pendentes(Achados& a, Medidas& m, const Resposta& status, const Limites& limites) {
    const auto n = status.inteiro(kPendentes);
    if (!n) {
        a.add(Estado::UNKNOWN, QStringLiteral("quantidade de CF-e pendentes ilegível"));
        return;
    }
    // A negative count leaves the measure unset, so desempenho omits it.
    if (*n < 0) {
        a.add(Estado::UNKNOWN, QStringLiteral("quantidade de CF-e pendentes impossível (%1)").arg(*n));
        return;
    }
    m.pendentes = *n;
    m.detalhes << QStringLiteral("CF-e pendentes de envio: %1").arg(*n);
    // The warning is strictly above the limit: with a limit of 10, 11 warns and 10 does not.
    if (*n > limites.pendentes) a.add(Estado::WARNING, QStringLiteral("%1 CF-e pendentes de envio").arg(*n));
}

void certificado(Achados& a, Medidas& m, const Resposta& status, const Limites& limites,
                 const QDateTime& agora) {
    const QString campo = status.campo(kVencimentoCertificado).value_or(QString()).trimmed();
    const QDate vencimento = QDate::fromString(campo, QStringLiteral("yyyyMMdd"));
    if (!vencimento.isValid()) {
        a.add(Estado::UNKNOWN, QStringLiteral("vencimento do certificado ilegível"));
        return;
    }
    const qint64 dias = agora.date().daysTo(vencimento);
    // The measure is kept even when negative, so an expired certificate still appears in
    // desempenho.
    m.diasCertificado = dias;
    m.detalhes << QStringLiteral("Vencimento do certificado: %1")
                      .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    // Past dates warn as expired. From 0 up to the limit inclusive they warn as near: with a limit
    // of 30, 30 days warns and 31 does not.
    if (dias < 0)
        a.add(Estado::WARNING, QStringLiteral("certificado vencido em %1")
                                   .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    else if (dias <= limites.diasCertificado)
        a.add(Estado::WARNING, QStringLiteral("certificado vence em %1 dias").arg(dias));
}

}  // namespace

QString msgSemComunicacao() {
    return QStringLiteral("sem comunicação com o MFE");
}

QString msgOcupado() {
    return QStringLiteral("MFE ocupado");
}

// For example, 30 gives "sem resposta em 30 s".
QString msgSemResposta(int segundos) {
    return QStringLiteral("sem resposta em %1 s").arg(segundos);
}

Veredito avalia(const Resposta& status, const Limites& limites, const QDateTime& agora) {
    Achados a;
    Medidas m;
    const auto codigo = status.codigo();
    // The branches are tried in order, so a call failure is judged before the return code. Medidas
    // are filled only in the last branch, and are empty otherwise.
    const FalhaChamada falha = falhaDaChamada(status);
    if (falha == FalhaChamada::Ocupado) {
        a.add(Estado::WARNING, msgOcupado());
    } else if (falha == FalhaChamada::SemBiblioteca) {
        // The check cannot ask: what is missing, in one line.
        a.add(Estado::UNKNOWN, ansi::reReadAsUtf8(status.retorno()).simplified());
    } else if (falha == FalhaChamada::Ilegivel) {
        a.add(Estado::CRITICAL, QStringLiteral("resposta ilegível do MFE"));
    } else if (falha != FalhaChamada::Nenhuma || !codigo) {
        a.add(Estado::CRITICAL, msgSemComunicacao());
    } else if (*codigo == QLatin1String("10001")) {
        // The status cannot be read: nothing is known of the device beyond that it answers.
        a.add(Estado::UNKNOWN, QStringLiteral("código de ativação recusado pelo MFE"));
    } else if (*codigo != QLatin1String("10000")) {
        a.add(Estado::CRITICAL, QStringLiteral("MFE fora de operação (%1)").arg(*codigo));
    } else {
        estadoOperacao(a, status);
        ultimaTransmissao(a, m, status, limites, agora);
        pendentes(a, m, status, limites);
        certificado(a, m, status, limites, agora);
        memoria(m, status);
    }
    // The measures are attached after resultado, which builds the verdict from the findings alone.
    Veredito r = a.resultado();
    r.medidas = m;
    return r;
}

// Estado::UNKNOWN, and any value outside the enum, falls through to "UNKNOWN".
QString nome(Estado estado) {
    switch (estado) {
        case Estado::OK:
            return QStringLiteral("OK");
        case Estado::WARNING:
            return QStringLiteral("WARNING");
        case Estado::CRITICAL:
            return QStringLiteral("CRITICAL");
        case Estado::UNKNOWN:
            break;
    }
    return QStringLiteral("UNKNOWN");
}

QString resumo(const Veredito& resultado) {
    QString motivos = resultado.motivos.isEmpty() ? QStringLiteral("em operação")
                                                  : resultado.motivos.join(QStringLiteral(", "));
    // Keeps the summary free of ';', which desempenho uses between the fields of each item.
    motivos.replace(QLatin1Char(';'), QLatin1Char(','));
    return QStringLiteral("MFE ") + nome(resultado.estado) + QStringLiteral(" - ") + motivos;
}

// Each measure gives an item only when present, and the duration is always last. For example, 3
// pending with a limit of 10 gives "pendentes=3;10;;0", and 20 days of certificate with a limit of
// 30 gives "dias_certificado=20;@~:30;;".
QString desempenho(const Veredito& resultado, const Limites& limites, double segundos) {
    const Medidas& m = resultado.medidas;
    QStringList itens;
    // label=value[UOM];warn;crit;min;max. A threshold "N" warns above N; "@~:N" warns at N or below.
    if (m.pendentes) itens << QStringLiteral("pendentes=%1;%2;;0").arg(*m.pendentes).arg(limites.pendentes);
    if (m.diasSemTransmissao)
        itens << QStringLiteral("dias_sem_transmissao=%1;%2;;0")
                     .arg(QString::number(*m.diasSemTransmissao, 'f', 2))
                     .arg(limites.diasSemTransmissao);
    if (m.diasCertificado)
        itens << QStringLiteral("dias_certificado=%1;@~:%2;;")
                     .arg(*m.diasCertificado)
                     .arg(limites.diasCertificado);
    if (m.memoriaUsada) {
        QString item = QStringLiteral("memoria_usada=%1B;;;0;").arg(*m.memoriaUsada);
        // The maximum slot stays empty when the total did not parse.
        if (m.memoriaTotal) item += QString::number(*m.memoriaTotal);
        itens << item;
    }
    itens << QStringLiteral("duracao=%1s;;;0").arg(QString::number(segundos, 'f', 3));
    return itens.join(QLatin1Char(' '));
}

// Anything but 10000 leaves every field absent. Unlike avalia, no value is judged: negative
// numbers are kept, an all-zeros transmission becomes a null QDateTime, and unparsable dates stay
// absent.
Leitura leituraDoStatus(const Resposta& status) {
    Leitura l;
    if (!status.codigoIgual("10000")) return l;
    l.estadoOperacao = status.inteiro(kEstadoOperacao);
    l.pendentes = status.inteiro(kPendentes);
    const QString transmissao = status.campo(kUltimaTransmissao).value_or(QString()).trimmed();
    if (!transmissao.isEmpty() && transmissao.count(QLatin1Char('0')) == transmissao.size()) {
        l.ultimaTransmissao = QDateTime();
    } else if (const QDateTime quando = QDateTime::fromString(transmissao, QStringLiteral("yyyyMMddHHmmss"));
               quando.isValid()) {
        l.ultimaTransmissao = quando;
    }
    const QDate vencimento = QDate::fromString(
        status.campo(kVencimentoCertificado).value_or(QString()).trimmed(), QStringLiteral("yyyyMMdd"));
    if (vencimento.isValid()) l.vencimentoCertificado = vencimento;
    return l;
}

// Uses the same numbering as estadoOperacao's findings. A value out of range, e.g. -1, reads
// "estado -1".
QString nomeDoEstadoOperacao(int estado) {
    if (estado == 0) return QStringLiteral("desbloqueado");
    if (estado == 10) return QStringLiteral("violado");
    if (estado > 0 && estado < int(EstadosBloqueio.size()))
        return QString::fromLatin1(EstadosBloqueio[estado]);
    return QStringLiteral("estado %1").arg(estado);
}

}  // namespace verificacao
