#include "operations/consulta_sessao.h"

#include "core/ansi_codec.h"
#include "core/resposta_documento.h"
#include "operations/regras_codigo.h"

namespace consulta_sessao {

std::optional<Recusa<Campo>> validaSessao(const QString& sessao) {
    if (!sessao.trimmed().isEmpty()) return std::nullopt;
    return Recusa<Campo>{QStringLiteral("Informe no campo \"Sessão:\" o número da sessão a consultar."),
                         Campo::Sessao, false};
}

std::optional<Recusa<Campo>> validaCodigo(const QString& codigo) {
    return recusaCodigoCurto(codigo, Campo::Codigo, false);
}

QString titulo() {
    return QStringLiteral("CONSULTAR NÚMERO DE SESSÃO");
}

DeviceRequest pedido(const QString& codigo, int numero) {
    return mfe::consultarNumeroSessao(codigo, numero);
}

Resultado le(const Resposta& r, const QString& msgFalhaComunicacao) {
    Resultado d;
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
        if (r.codigoIgual("06098")) d.mensagens << msgFalhaComunicacao;
        d.cfe = ansi::fromUnicode(r.campos().items().join(QStringLiteral("\r\n")));
        return d;
    }
    const DocumentoNaResposta l = leituraVenda(r);
    if (l.naoDecodificado) {
        d.naoDecodificado = true;
        return d;
    }
    if (!l.documento) return d;
    *d.linhas << separadorCFe() << QStringLiteral("Sessão: ") + l.sessao
              << QStringLiteral("Chave: ") + l.chave << documentoEntreSeparadores(*l.documento);
    d.documento = l.documento;
    d.cfe = l.documento;
    return d;
}

}  // namespace consulta_sessao
