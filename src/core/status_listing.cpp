/*
 * Turns the '|'-separated answer of a status query into ItemStatus entries, then into the lines of
 * the status page. Fields from 5 on take their labels from RotulosStatus by position. The SAT
 * layout formats only dates and the block state. The MFE layout also puts codes into words, leaves
 * out lines that carry nothing, and expands network configurations into indented XML with the
 * passwords masked. Fields past the last label are shown by their text alone, up to
 * kMaxCamposSemRotulo of them, and the rest are counted in one closing item. linhasStatus alone
 * turns items into lines, so both listings read alike.
 */
#include "core/status_listing.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

#include "core/ansi_codec.h"
#include "core/input_helpers.h"
#include "core/mascara_segredos.h"
#include "core/remove_escapes.h"
#include "core/tabela_uf.h"

const std::array<const char*, 53> RotulosStatus = {
    "Número de Série",
    "Tipo de Rede",
    "IP",
    "MAC",
    "Máscara",
    "Gateway",
    "DNS Primário",
    "DNS Secundário",
    "Estado da Rede",
    "Nível Bateria",
    "Memória Total",
    "Memória Usada",
    "Horário Atual",
    "Versão do SB",
    "Versão do Layout",
    "Último CFe emitido",
    "Prim. CFe em memória",
    "Último CFe em memória",
    "Horário do última transm.",
    "Horário da ùltima comunic.",
    "Data de emissão do Cert.",
    "Data do vecto do Cert.",
    "Estado",
    "Ambiente",
    "UF",
    "Nível da Bateria Externa",
    "Alimentação",
    "Canal de Comunic. em uso",
    "Configuração da rede 1",
    "Configuração da rede 2",
    "Configuração da rede 3",
    "Configuração da rede 4",
    "Operadora do Celular",
    "Tecnologia da rede Celular",
    "Identificação do SIMCARD 1",
    "Assinante do SIMCARD 1",
    "Identificação do SIMCARD 2",
    "Assinante do SIMCARD 2",
    "Horário da Violação",
    "Horário do Impacto",
    "MAC da interface ETHERNET",
    "MAC da interface WIFI",
    "IMEI do Modem",
    "Posição obtida via GPS",
    "Horário da leitura via GPS",
    "Erro da posição (GPS)",
    "Posição obtida via LBS",
    "Horário da leitura via LBS",
    "Erro da posição (LBS)",
    "Qde de satelites de GPS",
    "Qualidade do sinal Celular",
    "Redes WIFI disponíveis",
    "Cupons pendentes de envio",
};

const std::array<const char*, 5> EstadosBloqueio = {
    "DESBLOQUEADO",
    "BLOQUEIO SEFAZ",
    "BLOQUEIO CONTRIBUINTE",
    "BLOQUEIO AUTONOMO",
    "BLOQUEIO PARA DESATIVACAO",
};

QString UFPorCodigo(int codigo) {
    // A code outside 0 to 53 gives an empty string. Each row's codigoIbge text is compared as a
    // number, and a code in range that no row holds gives "00".
    if (codigo < 0 || codigo > 53) return {};
    for (const UnidadeFederativa& uf : TabelaUF)
        if (QByteArray(uf.codigoIbge).toInt() == codigo) return QString::fromLatin1(uf.sigla);
    return QStringLiteral("00");
}

QString linhaStatus(const QString& rotulo, const QString& valor) {
    // At least one full stop is used. For a label of up to 26 characters, 1 + label + 1 + stops +
    // 1 always makes 30, so "IP" gets 25 stops and its value starts in column 31.
    const qsizetype pontos = std::max<qsizetype>(1, 27 - rotulo.size());
    return QLatin1Char(' ') + rotulo + QLatin1Char(' ') + QString(pontos, QLatin1Char('.')) +
           QLatin1Char(' ') + valor;
}

namespace {

constexpr int kPrimeiroCampo = 5;  // fields 0 to 4 are the answer's header
// 5 + 53 - 1 = 57 is the field that takes the last label, so kUltimoListado is 157, the last field
// listed by its text alone.
constexpr int kUltimoRotulado = kPrimeiroCampo + int(RotulosStatus.size()) - 1;
constexpr int kUltimoListado = kUltimoRotulado + kMaxCamposSemRotulo;

enum class Formato { Texto, DataHora, Data, Bloqueio };

// How the SAT layout shows a field.
Formato formatoSAT(int campo) {
    // Field 17 takes label 12, "Horário Atual", and 23 and 24 the transmission and communication
    // times. Fields 25 and 26 are the certificate's dates, and 27 is "Estado".
    switch (campo) {
        case 17:
        case 23:
        case 24:
            return Formato::DataHora;
        case 25:
        case 26:
            return Formato::Data;
        case 27:
            return Formato::Bloqueio;
        default:
            return Formato::Texto;
    }
}

QString rotulo(int campo) {
    // Valid only for fields 5 to 57; any other value indexes outside the array.
    return QString::fromUtf8(RotulosStatus[campo - kPrimeiroCampo]);
}

QString texto(const QString& campo) {
    return ansi::reReadAsUtf8(campo);
}

// "AAAAMMDDhhmmss" as "DD/MM/AAAA - hh:mm:ss"; a shorter field leaves parts empty.
QString dataHora(const QString& campo) {
    // Each part is cut with mid, so an 8-character field gives the date followed by " - ::" with
    // empty time parts, and an empty field gives separators only.
    return campo.mid(6, 2) + QLatin1Char('/') + campo.mid(4, 2) + QLatin1Char('/') + campo.mid(0, 4) +
           QStringLiteral(" - ") + campo.mid(8, 2) + QLatin1Char(':') + campo.mid(10, 2) + QLatin1Char(':') +
           campo.mid(12, 2);
}

// "AAAAMMDD" as "DD/MM/AAAA".
QString data(const QString& campo) {
    return campo.mid(6, 2) + QLatin1Char('/') + campo.mid(4, 2) + QLatin1Char('/') + campo.mid(0, 4);
}

std::optional<int> numero(const QString& campo) {
    bool ok = false;
    // Spaces around the number are ignored: " 3 " gives 3, while "3a" or "" gives nothing.
    const int n = campo.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The block state in words; a number the table does not name, or no number, shows as sent.
QString bloqueio(const QString& campo) {
    const auto n = numero(campo);
    // "3" gives "BLOQUEIO AUTONOMO"; "7" or "-1" fall outside the table and show as sent.
    if (n && *n >= 0 && *n < int(EstadosBloqueio.size())) return QString::fromLatin1(EstadosBloqueio[*n]);
    return texto(campo);
}

QString formata(Formato formato, const QString& campo) {
    switch (formato) {
        case Formato::DataHora:
            return dataHora(campo);
        case Formato::Data:
            return data(campo);
        case Formato::Bloqueio:
            return bloqueio(campo);
        case Formato::Texto:
            break;
    }
    return texto(campo);
}

// The fields of the answer, split at every "|"; a separator that ends the answer closes its last
// field instead of opening an empty one.
QStringList campos(const QString& retorno) {
    QStringList out = retorno.split(QLatin1Char('|'));
    // "a|b|" gives "a" and "b", and "a||" gives "a" and "", because only one empty field is
    // dropped. An empty answer stays a single empty field.
    if (out.size() > 1 && out.last().isEmpty()) out.removeLast();
    return out;
}

QString emPalavras(const QString& campo, std::initializer_list<std::pair<const char*, const char*>> tabela) {
    // The first matching code wins, and the comparison is exact: " 1" does not match "1".
    for (const auto& [codigo, palavras] : tabela)
        if (campo == QLatin1String(codigo)) return QString::fromUtf8(palavras);
    return texto(campo);
}

QString unidadeFederativa(const QString& campo) {
    const auto n = numero(campo);
    const QString sigla = n ? UFPorCodigo(*n) : QString();
    // A code the table holds shows as its abbreviation followed by "(n)", and a code from 0 to 53
    // that it lacks shows as "00 (n)". A non-number or a code outside that range shows as sent.
    if (sigla.isEmpty()) return texto(campo);
    return sigla + QStringLiteral(" (") + texto(campo.trimmed()) + QLatin1Char(')');
}

// A field past the last label: its text alone.
ItemStatus semRotulo(const QString& campo) {
    return {QString(), texto(campo), std::nullopt};
}

// The line that stands for the fields past kUltimoListado.
ItemStatus naoListados(qsizetype quantos) {
    const QString texto = quantos == 1
                              ? QStringLiteral("(mais 1 campo sem rótulo, não listado)")
                              : QStringLiteral("(mais %1 campos sem rótulo, não listados)").arg(quantos);
    return {QString(), texto, std::nullopt};
}

// A network configuration: its line with no value, a blank line, then the document indented. A text
// that is no XML document is shown as it came.
void configuracaoDeRede(QList<ItemStatus>& itens, int campo, const QString& valor) {
    // "NA" adds no item at all, not even the label.
    if (valor == QLatin1String("NA")) return;
    // The " " placed first in abaixo is the blank line under the label, which valorCompleto skips
    // with mid(1).
    ItemStatus item{rotulo(campo), QString(), QStringList{QStringLiteral(" ")}};
    // The device sends the Wi-Fi, PPPoE and proxy passwords in it: they are shown masked.
    const QString documento = mascara::texto(RemoveEscapes(valor));
    const auto formatado = FormatXMLString(documento);
    if (!formatado) {
        // An empty document puts nothing under the label but that blank line.
        if (!documento.isEmpty()) *item.abaixo << documento;
        itens << item;
        return;
    }
    QStringList xml = formatado->split(QStringLiteral("\r\n"));
    // The empty piece after a final CRLF is dropped, so no extra blank line follows the document.
    if (!xml.isEmpty() && xml.last().isEmpty()) xml.removeLast();
    *item.abaixo << xml;
    itens << item;
}

bool soZeros(const QString& campo) {
    return campo == QLatin1String("00000000000000");
}

// Adds the MFE layout's item for one field, when the field shows one.
void itemMFE(QList<ItemStatus>& itens, int campo, const QString& valor) {
    // Fields 58 to 157 carry no label and skip the switch.
    if (campo > kUltimoRotulado) {
        itens << semRotulo(valor);
        return;
    }
    auto linha = [&](const QString& mostrado) { itens << ItemStatus{rotulo(campo), mostrado, std::nullopt}; };
    switch (campo) {
        case 17:
        case 23:
        case 24:
        // In this layout, 49 and 52 are the GPS and LBS reading times as well.
        case 49:
        case 52:
            return linha(dataHora(valor));
        case 25:
        case 26:
            return linha(data(valor));
        case 27:
            // "10" is read as VIOLADO before the block table is consulted, since that table stops
            // at 4.
            return linha(valor == QLatin1String("10") ? QStringLiteral("VIOLADO") : bloqueio(valor));
        case 28:
            return linha(emPalavras(valor, {{"1", "PRODUÇÃO"}, {"2", "TESTES"}}));
        case 29:
            return linha(unidadeFederativa(valor));
        case 30:
            return linha(emPalavras(
                valor, {{"0", "REMOVIDA - FALHA"}, {"1", "BAIXO"}, {"2", "MÉDIO"}, {"3", "ALTO"}}));
        case 31:
            return linha(emPalavras(valor, {{"0", "ERRO NA LEITURA DA FONTE DE ALIMENTAÇÃO"},
                                            {"1", "FONTE EXTERNA"},
                                            {"2", "BATERIA"},
                                            {"3", "USB"}}));
        case 32:
            return linha(emPalavras(valor, {{"ETHE", "ETHERNET"}, {"WIFI", "WIFI"}}));
        case 33:
        case 34:
        case 35:
        case 36:
            return configuracaoDeRede(itens, campo, valor);
        case 41:
        case 42:
            // The SIMCARD 2 fields, 41 and 42, are left out when empty.
            if (valor.isEmpty()) return;
            return linha(texto(valor));
        case 43:
            // An empty violation time is shown as zeros, "00/00/0000 - 00:00:00", rather than as
            // bare separators.
            return linha(dataHora(valor.isEmpty() ? QStringLiteral("00000000000000") : valor));
        case 44:
            // The impact time is left out when it is empty or all zeros.
            if (valor.isEmpty() || soZeros(valor)) return;
            return linha(dataHora(valor));
        case 46:
            // An all-zero Wi-Fi MAC is left out.
            if (valor == QLatin1String("00:00:00:00:00:00")) return;
            return linha(texto(valor));
        default:
            return linha(texto(valor));
    }
}

}  // namespace

QList<ItemStatus> itensStatusSAT(const QString& retorno) {
    const QStringList valores = campos(retorno);
    QList<ItemStatus> itens;
    // An answer of five fields or fewer gives no items.
    for (int campo = kPrimeiroCampo; campo < valores.size(); ++campo) {
        if (campo > kUltimoListado) {
            // With 200 fields, field 158 stops the loop and one item counts the 42 fields from 158
            // to 199.
            itens << naoListados(valores.size() - campo);
            break;
        }
        const QString& valor = valores[campo];
        if (campo > kUltimoRotulado)
            itens << semRotulo(valor);
        else
            itens << ItemStatus{rotulo(campo), formata(formatoSAT(campo), valor), std::nullopt};
    }
    return itens;
}

QList<ItemStatus> itensStatusMFE(const QString& retorno) {
    const QStringList valores = campos(retorno);
    QList<ItemStatus> itens;
    for (int campo = kPrimeiroCampo; campo < valores.size(); ++campo) {
        if (campo > kUltimoListado) {
            itens << naoListados(valores.size() - campo);
            break;
        }
        itemMFE(itens, campo, valores[campo]);
    }
    return itens;
}

QStringList linhasStatus(const QList<ItemStatus>& itens) {
    QStringList linhas{QStringLiteral(" ")};
    for (const ItemStatus& item : itens) {
        // A labelless item gets one leading blank so that its text lines up after the page's
        // leading blank.
        linhas << (item.rotulo.isEmpty() ? QLatin1Char(' ') + item.valor
                                         : linhaStatus(item.rotulo, item.valor));
        if (item.abaixo) linhas << *item.abaixo;
    }
    return linhas;
}

QString valorCompleto(const ItemStatus& item) {
    if (!item.abaixo) return item.valor;
    // The lines under the item from the second on, joined with LF; the first is the blank line
    // that configuracaoDeRede puts there.
    return item.abaixo->mid(1).join(QLatin1Char('\n'));
}

QStringList listaStatusSAT(const QString& retorno) {
    return linhasStatus(itensStatusSAT(retorno));
}

QStringList listaStatusMFE(const QString& retorno) {
    return linhasStatus(itensStatusMFE(retorno));
}

std::optional<qint64> bytesDaMemoria(const QString& campo) {
    // Up to 12 digits, then an optional K, M, G or T in either case, then an optional "B", "Byte"
    // or "Bytes", with spaces allowed around: "64 KBytes", "512 bytes", "4G" and "100" all match.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,12})\\s*([KMGT]?)(?:B|Bytes?)?\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(campo);
    if (!m.hasMatch()) return std::nullopt;
    const QString unidade = m.captured(2).toUpper();
    // K is 1, M is 2, G is 3 and T is 4, and each step multiplies by 1024.
    const int potencia = unidade.isEmpty() ? 0 : int(QStringLiteral("KMGT").indexOf(unidade)) + 1;
    const qint64 n = m.captured(1).toLongLong();
    // Comparing with the maximum shifted right keeps the shift below from overflowing. "64 KBytes"
    // gives 64 << 10 = 65536, while with T anything above max >> 40 = 8388607 gives nothing.
    if (n > (std::numeric_limits<qint64>::max() >> (10 * potencia))) return std::nullopt;
    return n << (10 * potencia);
}
