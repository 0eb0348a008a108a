#include "operations/relatorio.h"

#include <QDir>
#include <QStandardPaths>

#include "core/ansi_codec.h"
#include "core/log_listing.h"
#include "core/mascara_segredos.h"
#include "core/platform.h"
#include "core/status_listing.h"
#include "device/call_journal.h"
#include "operations/consulta_mfe.h"
#include "operations/consulta_status.h"
#include "operations/extracao_log.h"

namespace relatorio {

namespace {

constexpr int kChamadasNoDiario = 50;
constexpr qint64 kMaxArquivoRede = 1 << 20;
// Names tried for the reports of one device in one second before giving up.
constexpr int kMaxRelatoriosNoSegundo = 1000;

const char* const kEstilo =
    "body{font-family:sans-serif;font-size:10.5pt;color:#111;margin:1.5em;max-width:60em}"
    "h1{font-size:16pt;margin-bottom:.2em}h2{font-size:12.5pt;border-bottom:1px solid #888;margin-top:1.6em}"
    "h3{font-size:11pt;margin-bottom:.3em}"
    "table{border-collapse:collapse;margin:.4em 0;width:100%}"
    "th,td{border:1px solid #bbb;padding:2px 6px;text-align:left;vertical-align:top}"
    "th{background:#eee}td.r{width:16em;color:#333}"
    "pre{background:#f6f6f6;border:1px solid #ddd;padding:6px;white-space:pre-wrap;word-break:break-all;"
    "font-size:9pt}"
    ".ok{color:#1a6b1a}.atencao{color:#9a5b00}.falha{color:#b00000}"
    ".resumo{border:2px solid #888;padding:.5em 1em}.nota{color:#555}"
    "@media print{body{margin:0;max-width:none}h2{break-after:avoid}pre,table{break-inside:auto}}";

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// What a call of the report gave back.
struct Passo {
    QString titulo;
    std::optional<Resposta> resposta;  // nothing: the call was not made
};

class Escritor {
public:
    explicit Escritor(const QString& codigo) : m_codigo(codigo) {}

    QString mascarado(const QString& s) const { return mascara::texto(s, {m_codigo}); }
    QString seguro(const QString& s) const { return esc(mascarado(s)); }

    void linha(const QString& html) { m_html += html + QLatin1Char('\n'); }
    void titulo2(const QString& t) { linha(QStringLiteral("<h2>%1</h2>").arg(esc(t))); }
    void nota(const QString& t) { linha(QStringLiteral("<p class=\"nota\">%1</p>").arg(seguro(t))); }
    void pre(const QString& texto) { linha(QStringLiteral("<pre>%1</pre>").arg(seguro(texto))); }

    void tabela(const QList<std::pair<QString, QString>>& pares) {
        linha(QStringLiteral("<table>"));
        for (const auto& [r, v] : pares)
            linha(QStringLiteral("<tr><td class=\"r\">%1</td><td>%2</td></tr>").arg(seguro(r), seguro(v)));
        linha(QStringLiteral("</table>"));
    }

    void tabelaStatus(const QList<ItemStatus>& campos) {
        linha(QStringLiteral("<table>"));
        for (const ItemStatus& c : campos) {
            const QString valor =
                c.abaixo ? QStringLiteral("<pre>%1</pre>").arg(seguro(valorCompleto(c))) : seguro(c.valor);
            linha(QStringLiteral("<tr><td class=\"r\">%1</td><td>%2</td></tr>").arg(seguro(c.rotulo), valor));
        }
        linha(QStringLiteral("</table>"));
    }

    // The answer's first fields and its text; nothing more is known of a call that was not made.
    void resposta(const Passo& p) {
        if (!p.resposta) {
            nota(
                QStringLiteral("Chamada não realizada: o acesso ao MFE não está disponível ou outra chamada "
                               "está em curso."));
            return;
        }
        const Resposta& r = *p.resposta;
        if (!r.codigo()) {
            tabela({{QStringLiteral("Falha"), r.texto(0)}});
            return;
        }
        QList<std::pair<QString, QString>> pares = {{QStringLiteral("Sessão"), r.texto(0)},
                                                    {QStringLiteral("Código de retorno"), r.texto(1)},
                                                    {QStringLiteral("Mensagem"), r.texto(2)}};
        // The tax authority's code and message, when the answer carries them.
        if (!r.texto(3).isEmpty())
            pares << std::pair{QStringLiteral("Código SEFAZ"), r.texto(3)}
                  << std::pair{QStringLiteral("Mensagem SEFAZ"), r.texto(4)};
        tabela(pares);
    }

    void bruto(const QString& texto) {
        linha(QStringLiteral("<h3>Resposta completa</h3>"));
        pre(ansi::reReadAsUtf8(texto));
    }

    QString html() const { return m_html; }

private:
    QString m_codigo;
    QString m_html;
};

QString classeDoEstado(verificacao::Estado e) {
    switch (e) {
        case verificacao::Estado::OK:
            return QStringLiteral("ok");
        case verificacao::Estado::UNKNOWN:
        case verificacao::Estado::WARNING:
            return QStringLiteral("atencao");
        case verificacao::Estado::CRITICAL:
            return QStringLiteral("falha");
    }
    return {};
}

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

void secaoStatus(Escritor& w, const Passo& p, const std::optional<QList<ItemStatus>>& campos,
                 const QString& msgFalha) {
    w.titulo2(p.titulo);
    w.resposta(p);
    if (!p.resposta) return;
    if (campos) {
        w.tabelaStatus(*campos);
    } else {
        const Desfecho d = consulta_status::sat::le(*p.resposta, msgFalha);
        for (const QString& m : d.mensagens) w.nota(m);
    }
    w.bruto(p.resposta->retorno());
}

// Why a network file is not shown, in a line naming it; empty when it was read.
QString arquivoNaoLido(const QString& nome, const platform::BoundedRead& lido) {
    switch (lido.status) {
        case platform::ReadStatus::Ok:
            return {};
        case platform::ReadStatus::Missing:
            return QStringLiteral("%1: arquivo ausente.").arg(nome);
        case platform::ReadStatus::Folder:
            return QStringLiteral("%1: é uma pasta, não um arquivo; não foi lido.").arg(nome);
        case platform::ReadStatus::NotRegular:
            return QStringLiteral("%1: não é um arquivo comum (pipe, dispositivo ou soquete); não foi lido.")
                .arg(nome);
        case platform::ReadStatus::TooLarge:
            return QStringLiteral("%1: tem %2 bytes, acima do limite de %3 bytes; não foi lido.")
                .arg(nome)
                .arg(lido.size)
                .arg(kMaxArquivoRede);
        case platform::ReadStatus::Failed:
            break;
    }
    return QStringLiteral("%1: não pôde ser lido.").arg(nome);
}

void secaoRede(Escritor& w, const QString& pasta) {
    w.titulo2(QStringLiteral("Configuração de rede"));
    w.nota(QStringLiteral("Senhas, chaves e códigos aparecem como %1.").arg(mascara::kMascara));
    // Read only as regular files (a link to one is followed), never waiting on a pipe and never
    // more than the limit: whatever stands under these names, the report goes on.
    for (const char* nome : {"ConfRede.xml", "ConfRedeMFE1.xml", "ConfRedeMFE2.xml"}) {
        w.linha(QStringLiteral("<h3>%1</h3>").arg(QLatin1String(nome)));
        const platform::BoundedRead lido = platform::readRegularFile(QDir(pasta).filePath(QLatin1String(nome)),
                                                                     kMaxArquivoRede, {.followLink = true});
        if (const QString motivo = arquivoNaoLido(QLatin1String(nome), lido); !motivo.isEmpty()) {
            w.nota(motivo);
            continue;
        }
        const auto doc = mascara::documento(lido.bytes);
        if (!doc)
            w.nota(QStringLiteral("O arquivo não é um XML válido; o conteúdo não é mostrado."));
        else
            w.pre(*doc);
    }
}

void secaoDiario(Escritor& w, const QString& diario) {
    w.titulo2(QStringLiteral("Últimas chamadas ao MFE"));
    const QList<JournalEntry> entradas = CallJournal(diario).ultimas(kChamadasNoDiario);
    if (entradas.isEmpty()) {
        w.nota(QStringLiteral("Nenhuma chamada registrada."));
        return;
    }
    w.linha(
        QStringLiteral("<table><tr><th>Quando</th><th>Acesso</th><th>Função</th><th>Sessão</th>"
                       "<th>Código</th><th>Mensagem</th><th>Duração (ms)</th></tr>"));
    for (const JournalEntry& e : entradas)
        w.linha(QStringLiteral(
                    "<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td></tr>")
                    .arg(w.seguro(e.quando.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))),
                         w.seguro(e.modo), w.seguro(e.funcao),
                         w.seguro(QString::number(e.sessao).rightJustified(6, QLatin1Char('0'))),
                         w.seguro(e.codigo), w.seguro(e.mensagem), w.seguro(QString::number(e.duracaoMs))));
    w.linha(QStringLiteral("</table>"));
}

// The log's answer without its content (which the sections show decoded), then the listing.
void secaoLog(Escritor& w, const Passo& p, extracao_log::Modo modo, const QString& titulo,
              const QString& msgFalha) {
    w.titulo2(titulo);
    if (modo == extracao_log::Modo::SuperLog) w.resposta(p);
    if (!p.resposta) return;
    const Desfecho d = modo == extracao_log::Modo::SuperLog ? extracao_log::superlog::le(*p.resposta, msgFalha)
                                                            : extracao_log::inteiro::le(*p.resposta, msgFalha);
    for (const QString& m : d.mensagens) w.nota(m);
    if (d.linhas)
        w.pre(d.linhas->join(u'\n'));
    else if (modo == extracao_log::Modo::SuperLog)
        w.bruto(p.resposta->retorno());
}

}  // namespace

Relatorio gera(const Ambiente& a, const QString& codigo, const Chamada& chamada, const Progresso& progresso,
               const Parar& parar) {
    using consulta_status::Leiaute;
    const QList<std::pair<QString, DeviceRequest>> pedidos = {
        {QStringLiteral("Consulta do MFE"), consulta_mfe::pedido()},
        {QStringLiteral("Status operacional (leiaute SAT)"), consulta_status::sat::pedido({codigo})},
        {QStringLiteral("Status operacional (leiaute MFE)"), consulta_status::mfe::pedido({codigo})},
        {QStringLiteral("Log do MFE"), extracao_log::pedido({codigo})},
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
        passos << Passo{pedidos[i].first, chamada(pedidos[i].second)};
    }
    if (parar && parar()) return interrompido();
    const Passo& consulta = passos[0];
    const auto statusSat = camposDoStatus(passos[1], Leiaute::SAT);
    const auto statusMfe = camposDoStatus(passos[2], Leiaute::MFE);

    Relatorio r;
    // The same rules as the command line's health check, over the MFE layout's answer; a device that
    // does not even answer the query is said so first.
    r.veredito = verificacao::avalia(passos[2].resposta.value_or(Resposta()), a.limites, a.agora);
    const bool comunicou = consulta.resposta && consulta_mfe::le(*consulta.resposta, {}).emOperacao;
    if (!comunicou && !r.veredito.motivos.contains(verificacao::msgSemComunicacao())) {
        r.veredito.estado = verificacao::Estado::CRITICAL;
        r.veredito.motivos.prepend(verificacao::msgSemComunicacao());
    }
    for (const auto& s : {statusMfe, statusSat})
        if (s && r.numeroSerie.isEmpty())
            // Masked here: it names the report's file and goes into the command line's JSON.
            r.numeroSerie =
                mascara::texto(valorDoRotulo(*s, QString::fromUtf8(RotulosStatus[0])).trimmed(), {codigo});

    Escritor w(codigo);
    w.linha(QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"));
    w.linha(QStringLiteral("<title>Relatório de Diagnóstico do MFE %1</title>").arg(w.seguro(r.numeroSerie)));
    w.linha(QStringLiteral("<style>%1</style></head><body>").arg(QLatin1String(kEstilo)));
    w.linha(QStringLiteral("<h1>Relatório de Diagnóstico do MFE</h1>"));
    w.nota(QStringLiteral("MFE nº de série %1 — gerado em %2")
               .arg(r.numeroSerie.isEmpty() ? QStringLiteral("desconhecido") : r.numeroSerie,
                    a.agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));

    w.linha(QStringLiteral("<div class=\"resumo\"><h2>Resumo: <span class=\"%1\">%2</span></h2>")
                .arg(classeDoEstado(r.veredito.estado), esc(verificacao::nome(r.veredito.estado))));
    if (r.veredito.motivos.isEmpty()) {
        w.linha(QStringLiteral("<p class=\"ok\">Nada de errado encontrado.</p>"));
    } else {
        w.linha(QStringLiteral("<ul>"));
        for (const QString& m : r.veredito.motivos) w.linha(QStringLiteral("<li>%1</li>").arg(w.seguro(m)));
        w.linha(QStringLiteral("</ul>"));
    }
    w.linha(QStringLiteral("</div>"));

    w.titulo2(QStringLiteral("Programa"));
    QList<std::pair<QString, QString>> programa = {{QStringLiteral("Versão do programa"), a.versaoPrograma},
                                                   {QStringLiteral("Modo de acesso"), a.modoAcesso}};
    if (a.modoAcesso == QLatin1String("DLL"))
        programa << std::pair{QStringLiteral("Biblioteca do MFE"), a.biblioteca}
                 << std::pair{QStringLiteral("Versão da biblioteca"), a.versaoBiblioteca};
    else
        programa << std::pair{QStringLiteral("Pasta do Integrador"), a.pastaIntegrador};
    programa << std::pair{QStringLiteral("Sistema operacional"), a.sistema}
             << std::pair{QStringLiteral("Pasta dos arquivos"), a.pastaArquivos};
    w.tabela(programa);

    w.titulo2(consulta.titulo);
    w.resposta(consulta);
    if (consulta.resposta) {
        const auto q = consulta_mfe::le(*consulta.resposta, a.msgFalhaComunicacao);
        w.nota(q.emOperacao ? QStringLiteral("MFE em operação") : QStringLiteral("MFE inoperante"));
        w.bruto(consulta.resposta->retorno());
    }
    secaoStatus(w, passos[1], statusSat, a.msgFalhaComunicacao);
    secaoStatus(w, passos[2], statusMfe, a.msgFalhaComunicacao);
    secaoLog(w, passos[3], extracao_log::Modo::SuperLog, QStringLiteral("SuperLog"), a.msgFalhaComunicacao);
    secaoRede(w, a.pastaArquivos);
    secaoDiario(w, a.diario);
    secaoLog(w, passos[3], extracao_log::Modo::LogInteiro, QStringLiteral("Anexo: log completo do MFE"),
             a.msgFalhaComunicacao);
    w.linha(QStringLiteral("</body></html>"));
    r.html = w.html();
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
