/*
 * Builds the "status" JSON object from a device answer by walking kCampos in index order, reading
 * each field from the Resposta and converting it by its Tipo into a JSON value under its key.
 * Coded fields take their words from the status listing of the chosen layout, matched through the
 * label RotulosStatus gives each index. The SAT layout stops after field 27, and either layout
 * stops at the first field the answer lacks. The helpers give null for empty or unreadable text
 * instead of a guessed value.
 */
#include "cli/status_json.h"

#include <QDateTime>
#include <QHash>

#include "core/ansi_codec.h"
#include "core/resposta.h"
#include "core/status_listing.h"

namespace {

// How a field is rendered: plain text, a number, a byte count, an ISO date-time or date, a code
// with its words, a code kept as text with its words, a state code with its abbreviation, or a
// configuration document from the listing.
enum class Tipo { Texto, Inteiro, Bytes, DataHora, Data, Codigo, CodigoTexto, Uf, Documento };

struct Campo {
    int indice;
    const char* chave;
    Tipo tipo;
};

// Both layouts share fields 5 to 27; the MFE layout goes on to 57.
constexpr int kUltimoSat = 27;
// Must stay in ascending index order: the loop below breaks, not skips, past kUltimoSat and at the
// first missing field, and field 5 maps to RotulosStatus[0].
constexpr Campo kCampos[] = {
    {5, "numero_serie", Tipo::Texto},
    {6, "tipo_rede", Tipo::Texto},
    {7, "ip", Tipo::Texto},
    {8, "mac", Tipo::Texto},
    {9, "mascara", Tipo::Texto},
    {10, "gateway", Tipo::Texto},
    {11, "dns_primario", Tipo::Texto},
    {12, "dns_secundario", Tipo::Texto},
    {13, "estado_rede", Tipo::Texto},
    {14, "nivel_bateria", Tipo::Texto},
    {15, "memoria_total", Tipo::Bytes},
    {16, "memoria_usada", Tipo::Bytes},
    {17, "horario_atual", Tipo::DataHora},
    {18, "versao_sb", Tipo::Texto},
    {19, "versao_layout", Tipo::Texto},
    {20, "ultimo_cfe_emitido", Tipo::Texto},
    {21, "primeiro_cfe_memoria", Tipo::Texto},
    {22, "ultimo_cfe_memoria", Tipo::Texto},
    {23, "ultima_transmissao", Tipo::DataHora},
    {24, "ultima_comunicacao", Tipo::DataHora},
    {25, "certificado_emissao", Tipo::Data},
    {26, "certificado_vencimento", Tipo::Data},
    {27, "bloqueio", Tipo::Codigo},
    {28, "ambiente", Tipo::Codigo},
    {29, "uf", Tipo::Uf},
    {30, "nivel_bateria_externa", Tipo::Codigo},
    {31, "alimentacao", Tipo::Codigo},
    {32, "canal_comunicacao", Tipo::CodigoTexto},
    {33, "configuracao_rede_1", Tipo::Documento},
    {34, "configuracao_rede_2", Tipo::Documento},
    {35, "configuracao_rede_3", Tipo::Documento},
    {36, "configuracao_rede_4", Tipo::Documento},
    {37, "operadora_celular", Tipo::Texto},
    {38, "tecnologia_celular", Tipo::Texto},
    {39, "simcard_1_identificacao", Tipo::Texto},
    {40, "simcard_1_assinante", Tipo::Texto},
    {41, "simcard_2_identificacao", Tipo::Texto},
    {42, "simcard_2_assinante", Tipo::Texto},
    {43, "horario_violacao", Tipo::DataHora},
    {44, "horario_impacto", Tipo::DataHora},
    {45, "mac_ethernet", Tipo::Texto},
    {46, "mac_wifi", Tipo::Texto},
    {47, "imei_modem", Tipo::Texto},
    {48, "posicao_gps", Tipo::Texto},
    {49, "horario_gps", Tipo::DataHora},
    {50, "erro_posicao_gps", Tipo::Inteiro},
    {51, "posicao_lbs", Tipo::Texto},
    {52, "horario_lbs", Tipo::DataHora},
    {53, "erro_posicao_lbs", Tipo::Inteiro},
    {54, "satelites_gps", Tipo::Inteiro},
    {55, "qualidade_sinal_celular", Tipo::Inteiro},
    {56, "redes_wifi", Tipo::Texto},
    {57, "cupons_pendentes", Tipo::Inteiro},
};

bool soZeros(const QString& t) {
    return !t.isEmpty() && t.count(QLatin1Char('0')) == t.size();
}

// "+hh:mm": the offset the machine's zone has at that moment.
QString deslocamento(const QDateTime& d) {
    const int segundos = d.offsetFromUtc();
    // The sign is taken apart so hours and minutes come from the absolute value: -10800 seconds
    // gives 180 minutes and "-03:00", 19800 gives 330 and "+05:30".
    const int minutos = qAbs(segundos) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// "AAAAMMDDhhmmss", the device's clock taken as the machine's local zone.
QJsonValue dataHora(const QString& campo) {
    const QString t = campo.trimmed();
    // A blank or all-zero clock means the device has no such time; it becomes null.
    if (t.isEmpty() || soZeros(t)) return {};
    const QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyyMMddHHmmss"));
    // Impossible values, such as a month 13, fail the parse and give null instead of a shifted
    // time.
    if (!d.isValid()) return {};
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + deslocamento(d);
}

QJsonValue data(const QString& campo) {
    // An empty field, or one with month or day 00, gives an invalid date and so null.
    const QDate d = QDate::fromString(campo.trimmed(), QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) return {};
    return d.toString(Qt::ISODate);
}

std::optional<qint64> numero(const QString& campo) {
    bool ok = false;
    // Trimmed and read in base 10, so " 007 " is 7; empty or non-digit text, or a value beyond
    // qint64, leaves ok false.
    const qint64 n = campo.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional(n) : std::nullopt;
}

QJsonValue inteiro(const QString& campo) {
    const auto n = numero(campo);
    return n ? QJsonValue(*n) : QJsonValue();
}

// A memory field in bytes; beyond what a JSON number carries exactly: unreadable rather than rounded.
QJsonValue bytes(const QString& campo) {
    const auto n = bytesDaMemoria(campo);
    // 2^53 is 9007199254740992; up to it a double holds every integer exactly.
    if (!n || *n > (qint64(1) << 53)) return {};
    return *n;
}

}  // namespace

QJsonObject statusEmJson(const Resposta& resposta, bool leiauteMfe) {
    // The listing's words for the coded fields, by label.
    QHash<QString, const ItemStatus*> porRotulo;
    // The pointers stored below point into this list, which stays unchanged until the function
    // returns.
    const QList<ItemStatus> itens =
        leiauteMfe ? itensStatusMFE(resposta.retorno()) : itensStatusSAT(resposta.retorno());
    for (const ItemStatus& item : itens)
        if (!item.rotulo.isEmpty()) porRotulo.insert(item.rotulo, &item);

    QJsonObject o;
    for (const Campo& campo : kCampos) {
        if (!leiauteMfe && campo.indice > kUltimoSat) break;
        const auto valor = resposta.campo(campo.indice);
        // The first field the answer lacks ends the object, so the later keys are left out rather
        // than set to null.
        if (!valor) break;
        const ItemStatus* item = porRotulo.value(QString::fromUtf8(RotulosStatus[campo.indice - 5]));
        // Without a listing item, the words fall back to the field itself re-read as UTF-8.
        const QString palavras = item ? item->valor : ansi::reReadAsUtf8(*valor);
        QJsonValue v;
        switch (campo.tipo) {
            case Tipo::Texto:
                v = ansi::reReadAsUtf8(*valor);
                break;
            case Tipo::Inteiro:
                v = inteiro(*valor);
                break;
            case Tipo::Bytes:
                v = bytes(*valor);
                break;
            case Tipo::DataHora:
                v = dataHora(*valor);
                break;
            case Tipo::Data:
                v = data(*valor);
                break;
            case Tipo::Codigo:
                // "codigo" is null when the field is not a whole number; "texto" still holds the
                // words.
                v = QJsonObject{{QStringLiteral("codigo"), inteiro(*valor)},
                                {QStringLiteral("texto"), palavras}};
                break;
            case Tipo::CodigoTexto:
                v = QJsonObject{{QStringLiteral("codigo"), valor->trimmed()},
                                {QStringLiteral("texto"), palavras}};
                break;
            case Tipo::Uf: {
                const auto n = numero(*valor);
                // "00": a code that names no federative unit.
                const QString sigla = n ? UFPorCodigo(int(*n)) : QString();
                // An empty abbreviation or "00" gives a null "sigla", while "codigo" is still
                // filled when the field is a number.
                const bool nomeada = !sigla.isEmpty() && sigla != QLatin1String("00");
                v = QJsonObject{{QStringLiteral("codigo"), inteiro(*valor)},
                                {QStringLiteral("sigla"), nomeada ? QJsonValue(sigla) : QJsonValue()}};
                break;
            }
            case Tipo::Documento:
                // "NA": no such configuration; the document as the listing shows it, passwords masked.
                v = item ? QJsonValue(valorCompleto(*item)) : QJsonValue();
                break;
        }
        // Every key reached is inserted even when its value is null, so a present but unreadable
        // field shows as null.
        o.insert(QLatin1String(campo.chave), v);
    }
    return o;
}
