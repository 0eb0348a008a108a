#include "operations/relatorio.h"

#include <QDir>
#include <QStandardPaths>

#include "core/mascara_segredos.h"
#include "core/platform.h"
#include "core/status_listing.h"
#include "core/tabela_resultados.h"
#include "device/call_journal.h"
#include "device/mfe_function.h"
#include "operations/consulta_mfe.h"
#include "operations/consulta_status.h"
#include "operations/extracao_log.h"
#include "operations/relatorio_textos.h"

namespace relatorio {

namespace {

constexpr int kChamadasNoDiario = 50;
constexpr int kErrosNoResumo = 20;
// Names tried for the reports of one device in one second before giving up.
constexpr int kMaxRelatoriosNoSegundo = 1000;

// The value of the status item with that label, or nothing.
QString valorDoRotulo(const QList<ItemStatus>& itens, const QString& rotulo) {
    for (const ItemStatus& item : itens)
        if (item.rotulo == rotulo) return item.valor;
    return {};
}

std::optional<QList<ItemStatus>> camposDoStatus(const Passo& p, consulta_status::Leiaute leiaute) {
    if (!p.resposta || !p.resposta->codigoIgual("10000")) return std::nullopt;
    return leiaute == consulta_status::Leiaute::SAT ? itensStatusSAT(p.resposta->retorno())
                                                    : itensStatusMFE(p.resposta->retorno());
}

// The journal's entry of the report's own call: the same function and session number, the newest.
const JournalEntry* entradaDoPasso(const Passo& p, const QList<JournalEntry>& diario) {
    if (!p.resposta || p.resposta->numSessao().isEmpty()) return nullptr;
    bool ok = false;
    const int sessao = p.resposta->numSessao().toInt(&ok);
    if (!ok) return nullptr;
    for (const JournalEntry& e : diario)
        if (e.sessao == sessao && e.funcao == p.funcao) return &e;
    return nullptr;
}

}  // namespace

QString falhaDaEntrada(const JournalEntry& e) {
    if (!e.falha.isEmpty()) return e.falha;
    if (e.codigo.isEmpty()) return QLatin1String(e.mensagem.isEmpty() ? falha::kSemResposta : falha::kIlegivel);
    if (TabelaResultados::ocupado(e.codigo)) return QLatin1String(falha::kOcupado);
    return {};
}

QString falhaDaResposta(const std::optional<Resposta>& r) {
    return r ? nomeDaFalha(falhaDaChamada(*r)) : QLatin1String(falha::kSemBiblioteca);
}

namespace {

// "-03:00", "+00:00": the offset of the time in this machine's zone.
QString deslocamento(const QDateTime& local) {
    const int offset = local.offsetFromUtc();
    const int minutos = qAbs(offset) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString horario(const QDateTime& quando) {
    const QDateTime local = quando.toLocalTime();
    return local.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + deslocamento(local);
}

QString horarioIso(const QDateTime& quando) {
    const QDateTime local = quando.toLocalTime();
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + deslocamento(local);
}

Fatos fatos(const Ambiente& a, const QString& codigo, QList<Passo> passos,
            const QList<JournalEntry>& diario) {
    using consulta_status::Leiaute;
    Fatos f;
    f.ambiente = a;
    // The device layer records in the journal why a call failed (a busy answer and silence carry the
    // same code); an answer the journal does not know is judged by itself.
    for (Passo& p : passos) {
        const JournalEntry* e = entradaDoPasso(p, diario);
        p.falha = e && !e->falha.isEmpty() ? e->falha : falhaDaResposta(p.resposta);
    }
    f.passos = passos;
    const Passo& consulta = passos.value(0);
    f.emOperacao = consulta.resposta && consulta_mfe::le(*consulta.resposta, {}).emOperacao;
    const Resposta statusMfe = passos.value(2).resposta.value_or(Resposta());
    f.leitura = verificacao::leituraDoStatus(statusMfe);
    // The same rules as the command line's health check, over the MFE layout's answer; a device that
    // does not even answer the query is said so first (a busy one is busy, as the check says).
    f.veredito = verificacao::avalia(statusMfe, a.limites, a.agora);
    if (!f.emOperacao && consulta.falha != QLatin1String(falha::kOcupado) &&
        !f.veredito.motivos.contains(verificacao::msgSemComunicacao())) {
        f.veredito.estado = verificacao::Estado::CRITICAL;
        f.veredito.motivos.prepend(verificacao::msgSemComunicacao());
    }
    for (const auto& s :
         {camposDoStatus(passos.value(2), Leiaute::MFE), camposDoStatus(passos.value(1), Leiaute::SAT)})
        if (s && f.numeroSerie.isEmpty())
            // Masked here: it names the report's file and goes into the command line's JSON.
            f.numeroSerie =
                mascara::texto(valorDoRotulo(*s, QString::fromUtf8(RotulosStatus[0])).trimmed(), {codigo});
    f.chamadas = diario.mid(0, kChamadasNoDiario);
    for (const JournalEntry& e : diario) {
        if (f.ultimosErros.size() == kErrosNoResumo) break;
        if (!falhaDaEntrada(e).isEmpty()) f.ultimosErros << e;
    }
    return f;
}

Relatorio gera(const Ambiente& a, const QString& codigo, const Chamada& chamada, const Progresso& progresso,
               const Parar& parar) {
    using consulta_status::Leiaute;
    const QStringList& titulos = titulosDosPassos();
    const QList<std::pair<QString, DeviceRequest>> pedidos = {
        {titulos[0], consulta_mfe::pedido()},
        {titulos[1], consulta_status::sat::pedido({codigo})},
        {titulos[2], consulta_status::mfe::pedido({codigo})},
        {titulos[3], extracao_log::pedido({codigo})},
    };
    const auto interrompido = [] {
        Relatorio r;
        r.interrompido = true;
        return r;
    };
    QList<Passo> passos;
    for (int i = 0; i < pedidos.size(); ++i) {
        if (parar && parar()) return interrompido();
        if (progresso) progresso(i + 1, int(pedidos.size()), pedidos[i].first);
        const DeviceRequest& pedido = pedidos[i].second;
        passos << Passo{pedidos[i].first,
                        QString::fromLatin1(mfeFunctionInfo(pedido.function).exportName),
                        chamada(pedido),
                        {}};
    }
    if (parar && parar()) return interrompido();

    // The journal's last calls, newest first: the failures are looked for among all it keeps.
    const QList<JournalEntry> diario =
        a.diario.isEmpty() ? QList<JournalEntry>() : CallJournal(a.diario).ultimas(CallJournal::kLimite);
    QList<JournalEntry> recentes(diario.rbegin(), diario.rend());
    const Fatos f = fatos(a, codigo, std::move(passos), recentes);
    Relatorio r;
    r.numeroSerie = f.numeroSerie;
    r.veredito = f.veredito;
    r.html = html(f, codigo);
    r.json = json(f, codigo);
    return r;
}

QString nomeDoArquivo(const QString& numeroSerie, const QDateTime& quando, int numero) {
    QString serie;
    for (const QChar c : numeroSerie)
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-')) serie += c;
    if (serie.isEmpty()) serie = QStringLiteral("sem_serie");
    const QString contador = numero > 1 ? QStringLiteral("_%1").arg(numero) : QString();
    return QStringLiteral("Relatorio_MFE_%1_%2%3.html")
        .arg(serie, quando.toString(QStringLiteral("yyyyMMdd_HHmmss")), contador);
}

QString pastaPadrao() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mfe-kodra/relatorios");
}

std::optional<QString> grava(const Relatorio& relatorio, const QString& pasta, const QDateTime& quando,
                             QString* erro) {
    if (!QDir().mkpath(pasta)) {
        if (erro) *erro = QStringLiteral("A pasta %1 não pôde ser criada.").arg(pasta);
        return std::nullopt;
    }
    // Created, never replacing anything: a name already taken (a report of the same second, or
    // anything at all under that name) is passed over for the next number.
    const QByteArray bytes = relatorio.html.toUtf8();
    for (int numero = 1; numero <= kMaxRelatoriosNoSegundo; ++numero) {
        const QString path = QDir(pasta).filePath(nomeDoArquivo(relatorio.numeroSerie, quando, numero));
        switch (platform::writeNewFile(path, bytes, true, erro)) {
            case platform::NewFileResult::Written:
                return path;
            case platform::NewFileResult::Exists:
                continue;
            case platform::NewFileResult::Failed:
                return std::nullopt;
        }
    }
    if (erro) *erro = QStringLiteral("Nenhum nome livre para o relatório em %1.").arg(pasta);
    return std::nullopt;
}

}  // namespace relatorio
