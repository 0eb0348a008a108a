#include "operations/consulta_sessao.h"

#include "core/ansi_codec.h"
#include "core/resposta_documento.h"
#include "core/tabela_resultados.h"
#include "operations/regras_codigo.h"

namespace consulta_sessao {

namespace {

// A stored sale that found the device busy ("06098") has its message; the query names no other.
const TabelaResultados kVendaArmazenada{"06", {}};

}  // namespace

std::optional<Recusa<Campo>> validaSessao(const QString& sessao) {
    if (!sessao.trimmed().isEmpty()) return std::nullopt;
    return Recusa<Campo>{QStringLiteral("Informe no campo \"Sessão:\" o número da sessão a consultar."),
                         Campo::Sessao, false};
}

std::optional<Recusa<Campo>> valida(const Entrada& e) {
    if (auto r = validaSessao(e.sessao)) return r;
    return recusaCodigoCurto(e.codigo, Campo::Codigo, false);
}

QString titulo() {
    return QStringLiteral("CONSULTAR NÚMERO DE SESSÃO");
}

DeviceRequest pedido(const Entrada& e) {
    return mfe::consultarNumeroSessao(e.codigo, e.sessao.toInt());
}

Desfecho le(const Resposta& r, const QString& msgFalhaComunicacao) {
    Desfecho d;
    // Compared as numbers: not every device writes the session with its leading zeros.
    if (r.inteiro(0) && *r.inteiro(0) == r.numSessao().toInt()) {
        if (r.has(2)) d.mensagens << r.texto(2);
        return d;
    }
    d.linhas = QStringList{separadorCFe(), r.retorno()};
    // A text without a result code is the exchange's or the library's, not a stored response.
    if (!r.codigo()) return d;
    d.respostaArmazenada = r.retorno();
    if (!r.codigoIgual("06000")) {
        if (const auto falha = kVendaArmazenada.mensagem(r, msgFalhaComunicacao)) d.mensagens << *falha;
        d.cfe = ansi::fromUnicode(r.campos().items().join(QStringLiteral("\r\n")));
        return d;
    }
    const DocumentoNaResposta l = leituraVenda(r);
    terminaComCFe(d, l, Navegador::Mantem, [&](const QByteArray& documento, QStringList& linhas) {
        const QStringList texto = linhasDoDocumento(documento);
        linhas << separadorCFe() << QStringLiteral("Sessão: ") + l.sessao
               << QStringLiteral("Chave: ") + l.chave << separadorCFe() << texto << separadorCFe();
        d.venda = VendaArmazenada{r.texto(0), r.texto(8), documento, texto};
        return true;
    });
    return d;
}

}  // namespace consulta_sessao
