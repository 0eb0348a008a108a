// The report's facts for machines: the same summary, calls and failures as its page.
#include <QJsonArray>

#include "core/mascara_segredos.h"
#include "operations/relatorio.h"
#include "operations/relatorio_textos.h"

namespace relatorio {

namespace {

// Empty text becomes JSON null, so a value that is missing reads as null and never as "".
QJsonValue textoOuNulo(const QString& s) {
    return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

// ISO 8601 with the offset of this machine's zone; null when absent.
QJsonValue isoOuNulo(const std::optional<QDateTime>& quando) {
    // A default-constructed or unparsable QDateTime is also written as null, the same as an absent
    // one.
    if (!quando || !quando->isValid()) return QJsonValue::Null;
    return horarioIso(*quando);
}

// Any numeric optional is widened to qint64, so an optional<int> holding 5 is written as 5, and an
// empty optional as null.
template <typename T>
QJsonValue numeroOuNulo(const std::optional<T>& n) {
    return n ? QJsonValue(qint64(*n)) : QJsonValue(QJsonValue::Null);
}

// One journal entry as an object. Only the message goes through the masking. Every other text
// field is written as it stands. funcao, sessao and duracao_ms skip the null conversion and keep
// their own values even when empty.
QJsonObject entrada(const JournalEntry& e, const QString& codigo) {
    // The activation code is handed to mascara::texto as its only item, and an empty result still
    // becomes null.
    const auto m = [&codigo](const QString& s) { return textoOuNulo(mascara::texto(s, {codigo})); };
    return {
        {QStringLiteral("quando"), isoOuNulo(e.quando)},
        {QStringLiteral("programa"), textoOuNulo(e.programa)},
        {QStringLiteral("comando"), textoOuNulo(e.comando)},
        {QStringLiteral("modo"), textoOuNulo(e.modo)},
        {QStringLiteral("funcao"), e.funcao},
        {QStringLiteral("sessao"), e.sessao},
        {QStringLiteral("codigo"), textoOuNulo(e.codigo)},
        {QStringLiteral("mensagem"), m(e.mensagem)},
        {QStringLiteral("falha"), textoOuNulo(falhaDaEntrada(e))},
        {QStringLiteral("duracao_ms"), e.duracaoMs},
    };
}

QJsonObject passo(const Passo& p, const QString& codigo) {
    const auto m = [&codigo](const QString& s) { return textoOuNulo(mascara::texto(s, {codigo})); };
    // comCodigo needs both a response and a code in it. With a code, the message is texto(2).
    // Without one it is texto(0). Without any response, both code and message are null.
    const bool comCodigo = p.resposta && p.resposta->codigo();
    return {
        {QStringLiteral("titulo"), p.titulo},
        {QStringLiteral("funcao"), p.funcao},
        {QStringLiteral("codigo"), comCodigo ? QJsonValue(*p.resposta->codigo()) : QJsonValue::Null},
        {QStringLiteral("mensagem"),
         p.resposta ? m(comCodigo ? p.resposta->texto(2) : p.resposta->texto(0)) : QJsonValue::Null},
        {QStringLiteral("falha"), textoOuNulo(p.falha)},
    };
}

}  // namespace

// QJsonObject keeps its keys sorted, so the order of the pairs here does not set the order in the
// serialized text.
QJsonObject json(const Fatos& f, const QString& codigo) {
    const Ambiente& a = f.ambiente;
    const auto m = [&codigo](const QString& s) { return mascara::texto(s, {codigo}); };
    const verificacao::Leitura& l = f.leitura;
    QJsonArray motivos;
    // Each reason is masked one by one, and so is the summary line. The state is only the fixed
    // name from verificacao::nome.
    for (const QString& motivo : f.veredito.motivos) motivos << m(motivo);
    const QJsonObject mfe = {
        {QStringLiteral("em_operacao"), f.emOperacao},
        {QStringLiteral("estado_texto"), m(estadoDoMfe(f))},
        {QStringLiteral("estado_operacao"), numeroOuNulo(l.estadoOperacao)},
        {QStringLiteral("cfe_pendentes"), numeroOuNulo(l.pendentes)},
        {QStringLiteral("ultima_transmissao"),
         l.ultimaTransmissao ? isoOuNulo(*l.ultimaTransmissao) : QJsonValue::Null},
        {QStringLiteral("vencimento_certificado"),
         l.vencimentoCertificado ? QJsonValue(l.vencimentoCertificado->toString(Qt::ISODate))
                                 : QJsonValue::Null},
    };
    const QJsonObject programa = {
        {QStringLiteral("versao"), textoOuNulo(a.versaoPrograma)},
        {QStringLiteral("modo_acesso"), textoOuNulo(a.modoAcesso)},
        {QStringLiteral("biblioteca"), textoOuNulo(a.biblioteca)},
        {QStringLiteral("versao_biblioteca"), textoOuNulo(a.versaoBiblioteca)},
        {QStringLiteral("pasta_integrador"), textoOuNulo(a.pastaIntegrador)},
        {QStringLiteral("sistema"), textoOuNulo(a.sistema)},
    };
    QJsonArray chamadas;
    // The calls keep the order of f.passos, and the errors keep the order of f.ultimosErros. Each
    // is masked with the same code.
    for (const Passo& p : f.passos) chamadas << passo(p, codigo);
    QJsonArray erros;
    for (const JournalEntry& e : f.ultimosErros) erros << entrada(e, codigo);
    return {
        {QStringLiteral("gerado_em"), isoOuNulo(a.agora)},
        {QStringLiteral("numero_serie"), textoOuNulo(f.numeroSerie)},
        {QStringLiteral("estado"), verificacao::nome(f.veredito.estado)},
        {QStringLiteral("motivos"), motivos},
        {QStringLiteral("resumo"), m(verificacao::resumo(f.veredito))},
        {QStringLiteral("mfe"), mfe},
        {QStringLiteral("programa"), programa},
        {QStringLiteral("chamadas"), chamadas},
        {QStringLiteral("ultimos_erros"), erros},
    };
}

}  // namespace relatorio
