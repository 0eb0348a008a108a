/*
 * Puts the report's facts into Portuguese words: short names and longer explanations for each
 * failure kind, the device's state line, and the summary's label/value rows. nomeDaFalha and
 * textoDaFalha pick their wording from the access mode. estadoDoMfe reads the first step as the
 * query and adds the block state from the read status. linhasDoResumo joins that with the private
 * helpers for transmission, expiry and journal failures. A failure kind it does not know is
 * returned unchanged as its own text.
 */
#include "operations/relatorio_textos.h"

namespace relatorio {

// Built once on the first call and returned by reference. The first title is the query, the step
// estadoDoMfe reads at index 0.
const QStringList& titulosDosPassos() {
    static const QStringList k{
        QStringLiteral("Consulta do MFE"), QStringLiteral("Status operacional (leiaute SAT)"),
        QStringLiteral("Status operacional (leiaute MFE)"), QStringLiteral("Log do MFE")};
    return k;
}

// Matching is exact. Any other string, the empty one included, is returned as it is. Only
// kSemBiblioteca depends on the mode, and any mode other than "DLL" or "INTEGRADOR" gets the
// generic wording.
QString nomeDaFalha(const QString& falha, const QString& modo) {
    if (falha == QLatin1String(falha::kOcupado)) return QStringLiteral("MFE ocupado");
    if (falha == QLatin1String(falha::kSemResposta)) return QStringLiteral("sem resposta");
    if (falha == QLatin1String(falha::kIlegivel)) return QStringLiteral("resposta ilegível");
    if (falha == QLatin1String(falha::kSemBiblioteca)) {
        if (modo == QLatin1String("DLL")) return QStringLiteral("biblioteca do MFE ausente");
        if (modo == QLatin1String("INTEGRADOR")) return QStringLiteral("pastas do Integrador ausentes");
        return QStringLiteral("acesso ao MFE indisponível");
    }
    return falha;
}

QString textoDaFalha(const QString& falha, const Ambiente& a, const std::optional<Resposta>& resposta) {
    // The mode comes from the environment here, whereas nomeDaFalha takes it as an argument.
    const bool integrador = a.modoAcesso == QLatin1String("INTEGRADOR");
    // With no response, or a response without a code, %1 is filled with an empty string, giving
    // "(código )".
    if (falha == QLatin1String(falha::kOcupado))
        return QStringLiteral(
                   "O MFE respondeu que está ocupado (código %1): está processando outra operação. "
                   "Tente de novo em instantes.")
            .arg(resposta ? resposta->codigo().value_or(QString()) : QString());
    if (falha == QLatin1String(falha::kSemResposta))
        return integrador
                   ? QStringLiteral(
                         "Nada respondeu a tempo: o Integrador não devolveu resposta. Verifique se o "
                         "Integrador está em execução.")
                   : QStringLiteral(
                         "Nada respondeu: a chamada à biblioteca do MFE voltou sem resposta. Verifique se o "
                         "MFE está ligado e conectado.");
    if (falha == QLatin1String(falha::kIlegivel))
        return QStringLiteral("A resposta não pôde ser lida: não traz código de retorno.");
    if (falha == QLatin1String(falha::kSemBiblioteca)) {
        // The Integrador check comes first. A mode that is neither INTEGRADOR nor DLL falls
        // through to the generic sentence.
        if (integrador)
            return QStringLiteral(
                       "Chamada não realizada: as pastas do Integrador não estão presentes em \"%1\". "
                       "Verifique "
                       "se o Integrador está devidamente instalado.")
                .arg(a.pastaIntegrador);
        if (a.modoAcesso == QLatin1String("DLL"))
            return QStringLiteral(
                       "Chamada não realizada: a biblioteca do MFE (\"%1\") não foi encontrada ou não "
                       "carregou. "
                       "Verifique se o DriverMFE está instalado e se a biblioteca está presente.")
                .arg(a.biblioteca);
        return QStringLiteral(
            "Chamada não realizada: o acesso ao MFE não está disponível (modo de acesso não selecionado, "
            "biblioteca ou pastas do Integrador ausentes).");
    }
    return falha;
}

QString estadoDoMfe(const Fatos& f) {
    // value(0) yields a default Passo when there are no steps. Its empty falha and absent resposta
    // lead to "desconhecido", unless emOperacao is set.
    const Passo consulta = f.passos.value(0);
    QString estado;
    // A failed query takes precedence over emOperacao. For example, kOcupado gives "não respondeu
    // à consulta (MFE ocupado)".
    if (!consulta.falha.isEmpty())
        estado = QStringLiteral("não respondeu à consulta (%1)")
                     .arg(nomeDaFalha(consulta.falha, f.ambiente.modoAcesso));
    else if (f.emOperacao)
        estado = QStringLiteral("em operação");
    else if (!consulta.resposta)
        estado = QStringLiteral("desconhecido");
    else
        estado =
            QStringLiteral("inoperante (código %1)").arg(consulta.resposta->codigo().value_or(QString()));
    // The block state is appended in every branch once the status was read, e.g. "em operação,
    // desbloqueado".
    if (f.leitura.estadoOperacao)
        estado += QStringLiteral(", ") + verificacao::nomeDoEstadoOperacao(*f.leitura.estadoOperacao);
    return estado;
}

namespace {

// Absent means it was not read. Present but null is the all-zeros field that leituraDoStatus
// stores as QDateTime().
QString ultimaTransmissao(const verificacao::Leitura& l) {
    if (!l.ultimaTransmissao) return QStringLiteral("desconhecida");
    if (l.ultimaTransmissao->isNull()) return QStringLiteral("nenhuma");
    return horario(*l.ultimaTransmissao);
}

QString vencimento(const verificacao::Leitura& l, const QDateTime& agora) {
    if (!l.vencimentoCertificado) return QStringLiteral("desconhecido");
    // Days are counted from agora's date, ignoring the time. With agora on 10/03 and expiry on
    // 05/03, dias is -5, giving "vencido há 5 dias". An expiry today reads "em 0 dias".
    const qint64 dias = agora.date().daysTo(*l.vencimentoCertificado);
    const QString data = l.vencimentoCertificado->toString(QStringLiteral("dd/MM/yyyy"));
    if (dias < 0) return QStringLiteral("%1 (vencido há %2 dias)").arg(data).arg(-dias);
    return QStringLiteral("%1 (em %2 dias)").arg(data).arg(dias);
}

QString erros(const Fatos& f) {
    // Having no journal at all is reported apart from a journal with no errors.
    if (f.ambiente.diario.isEmpty()) return QStringLiteral("sem diário de chamadas");
    if (f.ultimosErros.isEmpty()) return QStringLiteral("nenhum no diário");
    // The first entry is taken as the most recent, and the count is the size of the whole list.
    const JournalEntry& e = f.ultimosErros.first();
    return QStringLiteral("%1 entre as últimas chamadas; o mais recente em %2: %3, %4")
        .arg(f.ultimosErros.size())
        .arg(horario(e.quando), e.funcao, nomeDaFalha(falhaDaEntrada(e), e.modo));
}

}  // namespace

// A pending count of 0 shows "0". Only an absent count reads "desconhecido".
QList<std::pair<QString, QString>> linhasDoResumo(const Fatos& f) {
    const verificacao::Leitura& l = f.leitura;
    return {
        {QStringLiteral("Estado do MFE"), estadoDoMfe(f)},
        {QStringLiteral("CF-e pendentes de envio"),
         l.pendentes ? QString::number(*l.pendentes) : QStringLiteral("desconhecido")},
        {QStringLiteral("Última transmissão"), ultimaTransmissao(l)},
        {QStringLiteral("Vencimento do certificado"), vencimento(l, f.ambiente.agora)},
        {QStringLiteral("Verificação"), verificacao::resumo(f.veredito)},
        {QStringLiteral("Últimos erros"), erros(f)},
    };
}

}  // namespace relatorio
