/*
 * Checks the end-to-end test's input, builds the device request from a fixed test sale, and turns
 * the device's answer into messages, memo lines and the fate of CFe.xml. The intended order is
 * valida, then pedido, then le on the response. pedido trims the same fields that valida checked.
 * le stops at the first part of the response it cannot read and returns what it has gathered so
 * far.
 */
#include "operations/teste_fim_a_fim.h"

#include "core/documentos_venda.h"
#include "core/input_helpers.h"
#include "core/resposta_documento.h"
#include "core/tabela_resultados.h"
#include "operations/regras_codigo.h"

namespace teste_fim_a_fim {

namespace {

// The test names no outcome of its own: only the busy code has its message.
const TabelaResultados kResultados{};

}  // namespace

// The code is checked by recusaCodigoCurto, with Campo::Codigo as the field to focus.
std::optional<Recusa<Campo>> validaCodigo(const QString& codigo) {
    return recusaCodigoCurto(codigo, Campo::Codigo, false);
}

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    if (auto r = validaCodigo(e.codigo)) return r;
    const QString cnpj = e.cnpjContribuinte.trimmed();
    const auto recusa = [](const char* mensagem, Campo campo) {
        return Recusa<Campo>{QString::fromUtf8(mensagem), campo, false};
    };
    // The check digits are tested only in the activation test. The production test accepts any
    // non-empty CNPJ.
    if (cnpj.isEmpty() || (!e.producao && !isCNPJ(cnpj)))
        return recusa("CNPJ do Contribuinte inválido.", Campo::CnpjContribuinte);
    // The activation test stops here, so its IE, software house and signature are ignored even
    // when empty.
    if (!e.producao) return std::nullopt;
    if (e.ieContribuinte.trimmed().isEmpty())
        return recusa("IE do Contribuinte inválido.", Campo::IeContribuinte);
    if (e.cnpjSoftwareHouse.trimmed().isEmpty())
        return recusa("CNPJ da Software House inválido.", Campo::CnpjSoftwareHouse);
    if (e.assinatura.trimmed().isEmpty())
        return recusa("Assinatura não pode estar em branco.", Campo::Assinatura);
    return std::nullopt;
}

QString titulo(bool producao) {
    return producao ? QStringLiteral("FIM-A-FIM PRODUÇÃO") : QStringLiteral("FIM-A-FIM ATIVAÇÃO");
}

DeviceRequest pedido(const Entrada& e) {
    const QString cnpj = e.cnpjContribuinte.trimmed();
    // The activation sale takes only the CNPJ. The production sale takes four trimmed fields in
    // this order. The code is passed as typed.
    const QByteArray venda = e.producao
                                 ? vendaTesteProducao({cnpj, e.ieContribuinte.trimmed(),
                                                       e.cnpjSoftwareHouse.trimmed(), e.assinatura.trimmed()})
                                 : vendaTesteAtivacao(cnpj);
    return mfe::testeFimAFim(e.codigo, venda);
}

DesfechoCFe le(const Resposta& r, const QString& msgFalhaComunicacao) {
    DesfechoCFe d;
    // Without a code the outcome is empty: no message, and CFe.xml is left as it is.
    if (!r.codigo()) return d;
    const bool sucesso = r.codigoIgual("09000");
    if (!sucesso) {
        if (const auto falha = kResultados.mensagem(r, msgFalhaComunicacao)) d.mensagens << *falha;
        // CFe.xml is deleted on any code other than 09000, even when the table gives no message.
        d.apagaCFe = true;
    }
    const auto mensagem = codigoEMensagem(r);
    // A code without its message ends here: apagaCFe may be set, but the SEFAZ window is not.
    if (!mensagem) return d;
    d.mensagens << *mensagem;
    d.MostraMSefaz = true;
    if (!sucesso) return d;

    // Reached only on success. The lambda writes the memo lines and returns false when the
    // document cannot be indented.
    terminaComCFe(
        d, leituraTesteFimAFim(r), Navegador::Habilita, [](const QByteArray& documento, QStringList& linhas) {
            // The opening separator is added before formatting, so a failed indent leaves only
            // that separator in linhas.
            linhas << separadorCFe();
            // The document's lines are joined with CRLF before being indented.
            const auto indentado = FormatXMLString(linhasDoDocumento(documento).join(QStringLiteral("\r\n")));
            if (!indentado) return false;
            QString texto = *indentado;
            while (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r'))) texto.chop(1);
            linhas << texto << separadorCFe();
            return true;
        });
    return d;
}

}  // namespace teste_fim_a_fim
