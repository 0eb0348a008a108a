/*
 * Holds what the network configuration sends share: checks on the activation code and on the
 * values bound for the documents, messages for file write and read-back failures, and the reading
 * of the device's answer. le consults the busy-code table first and falls back to the device's own
 * code and message only when the table gives nothing.
 */
#include "operations/envio_rede.h"

#include "core/conf_rede_xml.h"
#include "core/tabela_resultados.h"
#include "operations/regras_codigo.h"

namespace envio_rede {

namespace {

// The network functions name no outcome of their own: only the busy code has its message.
const TabelaResultados kResultados{};

// The field after the code is a four-character notice code or the message itself. Example: a field
// 2 of "ABCD" makes field 3 the message, while a field 2 of "Pronto" is the message. Without a
// code, or without field 2 or the chosen field, it returns nothing.
std::optional<QString> mensagemDoMfe(const Resposta& r) {
    const auto campo2 = r.campo(2);
    if (!r.codigo() || !campo2) return std::nullopt;
    const int campoMensagem = campo2->size() == 4 ? 3 : 2;
    if (!r.has(campoMensagem)) return std::nullopt;
    return r.texto(1) + QStringLiteral(": ") + r.texto(campoMensagem);
}

}  // namespace

std::optional<Recusa<Campo>> validaCodigo(const QString& codigo) {
    return recusaCodigoCurto(codigo, Campo::Codigo);
}

std::optional<Recusa<Campo>> validaValores(const QList<ValorDoDocumento>& valores) {
    for (const ValorDoDocumento& v : valores) {
        // The loop stops at the first value the XML check rejects, so the refusal names only that
        // element and later values are not examined.
        if (valorAceitoEmXml(v.valor)) continue;
        return Recusa<Campo>{
            QStringLiteral("O campo %1 contém um caractere de controle, que a configuração de "
                           "rede não aceita. Nada foi gravado nem enviado ao MFE.")
                .arg(QLatin1String(v.nome)),
            Campo::Valor, false, false};
    }
    return std::nullopt;
}

// Choices left unset are checked as empty strings.
QList<ValorDoDocumento> valoresDaEthernet(const EthernetDaPagina& e) {
    return {{"tipoInter", e.tipoInter.value_or(QString())},
            {"tipoLan", e.tipoLan.value_or(QString())},
            {"lanIP", e.lanIP},
            {"lanMask", e.lanMask},
            {"lanGW", e.lanGW},
            {"lanDNS1", e.lanDNS1},
            {"lanDNS2", e.lanDNS2},
            {"proxy", e.proxy.value_or(QString())},
            {"proxy_ip", e.proxy_ip},
            {"proxy_porta", e.proxy_porta},
            {"proxy_user", e.proxy_user},
            {"proxy_senha", e.proxy_senha}};
}

QString msgNaoGravado(const QString& nome, const QString& erro) {
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2\n\rNada foi enviado ao MFE.")
        .arg(nome, erro);
}

std::optional<QString> msgLeitura(const QString& nome, const UserFile& lido) {
    switch (lido.status) {
        case FileReadStatus::Ok:
            return std::nullopt;
        case FileReadStatus::Missing:
            return QStringLiteral("Arquivo %1 não foi encontrado!").arg(nome);
        case FileReadStatus::Unreadable:
            return QStringLiteral("Erro ao tentar acessar o arquivo %1!").arg(nome);
        case FileReadStatus::NotRegular:
        case FileReadStatus::TooLarge:
            return fileReadMessage(nome, lido);
    }
    // This return is reached only for a status outside the listed cases.
    return std::nullopt;
}

Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao) {
    Desfecho d;
    if (const auto falha = kResultados.mensagem(resposta, msgFalhaComunicacao))
        d.mensagens << *falha;
    else if (const auto mensagem = mensagemDoMfe(resposta))
        d.mensagens << *mensagem;
    return d;
}

}  // namespace envio_rede
