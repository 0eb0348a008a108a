/*
 * Renders one status reading and the call journal as text in the Prometheus exposition format.
 * exposicao builds a list of Familia values (name, type, help and samples) from fields of the
 * operational status and from counts over the journal. escreve turns that list into HELP, TYPE and
 * sample lines. When the status query did not succeed, mfe_info is left out and the status gauges
 * read from an empty Resposta. mfe_up and the failure counts are always written.
 */
#include "operations/metricas.h"

#include <QDateTime>
#include <QTimeZone>

#include "core/falha_chamada.h"
#include "core/mascara_segredos.h"
#include "core/status_listing.h"

namespace metricas {

namespace {

// Fields of the operational status (MFE layout).
constexpr int kNumeroSerie = 5;
constexpr int kMemoriaTotal = 15;
constexpr int kMemoriaUsada = 16;
constexpr int kVersaoSB = 18;
constexpr int kUltimaTransmissao = 23;      // AAAAMMDDhhmmss; all zeros: nothing sent yet
constexpr int kVencimentoCertificado = 26;  // AAAAMMDD
constexpr int kEstadoOperacao = 27;         // 0 unblocked, 1 to 4 blocked, 10 violated
constexpr int kAmbiente = 28;               // 1 production, 2 tests
constexpr int kBateriaExterna = 30;         // 0 removed or failed, 1 low, 2 medium, 3 high
constexpr int kAlimentacao = 31;            // 0 unreadable, 1 external, 2 battery, 3 USB
constexpr int kPendentes = 57;

// One sample line: its labels, written in order, and its value as text that is already formatted.
struct Amostra {
    QList<std::pair<QString, QString>> rotulos;
    QString valor;
};

// escreve skips a family whose sample list is empty, so a gauge without a value disappears from
// the output instead of being written without one.
struct Familia {
    QString nome;
    QString tipo;
    QString ajuda;
    QList<Amostra> amostras;
};

// HELP text: a backslash and a line break escaped.
QString escapaAjuda(QString t) {
    // The backslash is doubled first; doing it after the newline replacement would also double the
    // backslash that replacement introduces.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return t;
}

// A label value: a backslash, a double quote and a line break escaped.
QString escapaRotulo(QString t) {
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return t;
}

// Example: a family mfe_up with help h and one unlabeled sample 1 gives "# HELP mfe_up h", "# TYPE
// mfe_up gauge" and "mfe_up 1". Label values go through mascara::texto before escaping.
QString escreve(const QList<Familia>& familias) {
    QString t;
    for (const Familia& f : familias) {
        if (f.amostras.isEmpty()) continue;
        t += QStringLiteral("# HELP %1 %2\n").arg(f.nome, escapaAjuda(f.ajuda));
        t += QStringLiteral("# TYPE %1 %2\n").arg(f.nome, f.tipo);
        for (const Amostra& a : f.amostras) {
            t += f.nome;
            if (!a.rotulos.isEmpty()) {
                QStringList pares;
                for (const auto& [nome, valor] : a.rotulos)
                    pares << QStringLiteral("%1=\"%2\"").arg(nome, escapaRotulo(mascara::texto(valor)));
                t += QLatin1Char('{') + pares.join(QLatin1Char(',')) + QLatin1Char('}');
            }
            t += QLatin1Char(' ') + a.valor + QLatin1Char('\n');
        }
    }
    return t;
}

// A missing value gives a family with no sample, which escreve then omits.
Familia gauge(const QString& nome, const QString& ajuda, std::optional<qint64> valor) {
    Familia f{nome, QStringLiteral("gauge"), ajuda, {}};
    if (valor) f.amostras.append({{}, QString::number(*valor)});
    return f;
}

// A count from 0, as the device sends it.
std::optional<qint64> naoNegativo(const Resposta& r, int campo) {
    // A negative number is dropped as well as an unreadable one, so the gauge is absent rather
    // than negative.
    const auto n = r.inteiro(campo);
    if (!n || *n < 0) return std::nullopt;
    return *n;
}

// A device time (its local time) as a Unix time; nothing for an all-zero or unreadable field.
std::optional<qint64> instante(const Resposta& r, int campo, const QString& formato) {
    const QString texto = r.campo(campo).value_or(QString()).trimmed();
    // Example: "00000000000000" has as many zeros as characters, so it means nothing was sent yet
    // and gives no value; an empty field gives none either.
    if (texto.isEmpty() || texto.count(QLatin1Char('0')) == texto.size()) return std::nullopt;
    QDateTime quando = QDateTime::fromString(texto, formato);
    if (!quando.isValid()) return std::nullopt;
    // Attaching the system zone makes the parsed wall-clock time count as this machine's local
    // time before it is converted to seconds since the epoch.
    quando.setTimeZone(QTimeZone::systemTimeZone());
    return quando.toSecsSinceEpoch();
}

QString segundos(double s) {
    // Six decimals: 0.25 becomes "0.250000".
    return QString::number(s, 'f', 6);
}

}  // namespace

// The order here is the order of the mfe_diario_chamadas_falhas samples.
const QStringList& tiposDeFalha() {
    static const QStringList tipos{QLatin1String(falha::kOcupado), QLatin1String(falha::kSemResposta),
                                   QLatin1String(falha::kSemBiblioteca), QLatin1String(falha::kIlegivel)};
    return tipos;
}

bool respondeu(const Leitura& leitura) {
    // Only the status query's success code counts as up; an answer with any other code, or with no
    // status at all, counts as down.
    return leitura.status && leitura.status->codigoIgual("10000");
}

QString exposicao(const Leitura& leitura) {
    const bool up = respondeu(leitura);
    // When the query is down, the gauges read from an empty Resposta, so no field of an
    // unsuccessful answer is reported.
    const Resposta status = up ? *leitura.status : Resposta();
    QList<Familia> f;
    f << gauge(QStringLiteral("mfe_up"),
               QStringLiteral("1 quando o MFE respondeu à consulta de status com sucesso, 0 quando não."),
               up ? 1 : 0);
    if (up) {
        Familia info{
            QStringLiteral("mfe_info"),
            QStringLiteral("gauge"),
            QStringLiteral("O MFE consultado: número de série, versão do software básico e ambiente."),
            {}};
        info.amostras.append({{{QStringLiteral("numero_serie"), status.texto(kNumeroSerie).trimmed()},
                               {QStringLiteral("versao_sb"), status.texto(kVersaoSB).trimmed()},
                               {QStringLiteral("ambiente"), status.texto(kAmbiente).trimmed()}},
                              QStringLiteral("1")});
        f << info;
    }
    f << gauge(
             QStringLiteral("mfe_estado_operacao"),
             QStringLiteral("Estado de operação: 0 desbloqueado, 1 bloqueio SEFAZ, 2 bloqueio contribuinte, "
                            "3 bloqueio autônomo, 4 bloqueio para desativação, 10 violado."),
             naoNegativo(status, kEstadoOperacao))
      << gauge(QStringLiteral("mfe_cfe_pendentes"), QStringLiteral("CF-e pendentes de envio à SEFAZ."),
               naoNegativo(status, kPendentes))
      << gauge(QStringLiteral("mfe_ultima_transmissao_timestamp_seconds"),
               QStringLiteral(
                   "Horário da última transmissão à SEFAZ (hora Unix); ausente se nunca transmitiu."),
               instante(status, kUltimaTransmissao, QStringLiteral("yyyyMMddHHmmss")))
      << gauge(QStringLiteral("mfe_certificado_vencimento_timestamp_seconds"),
               QStringLiteral("Vencimento do certificado (hora Unix, início do dia do vencimento)."),
               instante(status, kVencimentoCertificado, QStringLiteral("yyyyMMdd")))
      << gauge(QStringLiteral("mfe_memoria_usada_bytes"), QStringLiteral("Memória usada do MFE, em bytes."),
               bytesDaMemoria(status.texto(kMemoriaUsada)))
      << gauge(QStringLiteral("mfe_memoria_total_bytes"), QStringLiteral("Memória total do MFE, em bytes."),
               bytesDaMemoria(status.texto(kMemoriaTotal)))
      << gauge(QStringLiteral("mfe_bateria_externa"),
               QStringLiteral("Nível da bateria externa: 0 removida ou falha, 1 baixo, 2 médio, 3 alto."),
               naoNegativo(status, kBateriaExterna))
      << gauge(QStringLiteral("mfe_alimentacao"),
               QStringLiteral("Alimentação: 0 erro na leitura da fonte, 1 fonte externa, 2 bateria, 3 USB."),
               naoNegativo(status, kAlimentacao));

    Familia duracao{QStringLiteral("mfe_consulta_duracao_seconds"),
                    QStringLiteral("gauge"),
                    QStringLiteral("Duração da consulta de status desta leitura, respondida ou não."),
                    {}};
    // The duration is written only when a status answer exists, successful or not, and a duration
    // was measured.
    if (leitura.status && leitura.duracaoSegundos)
        duracao.amostras.append({{}, segundos(*leitura.duracaoSegundos)});
    f << duracao;

    // The journal keeps a bounded number of calls, so its count may fall: a gauge, not a counter.
    Familia falhas{
        QStringLiteral("mfe_diario_chamadas_falhas"),
        QStringLiteral("gauge"),
        QStringLiteral("Chamadas sem resposta útil entre as guardadas no diário de chamadas, por tipo "
                       "de falha: ocupado, sem_resposta, sem_biblioteca, ilegivel."),
        {}};
    // Every failure type gets a sample, 0 included, so each series is present in every reading.
    for (const QString& tipo : tiposDeFalha()) {
        qint64 n = 0;
        // Entries are matched by their exact failure name; an entry with any other name, or an
        // empty one, is not counted.
        for (const JournalEntry& e : leitura.diario) n += e.falha == tipo ? 1 : 0;
        falhas.amostras.append({{{QStringLiteral("falha"), tipo}}, QString::number(n)});
    }
    f << falhas;
    return escreve(f);
}

}  // namespace metricas
