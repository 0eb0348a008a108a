// The report's page: the facts as one self-contained HTML file, readable on a wide screen and on paper.
#include <QDir>

#include "core/ansi_codec.h"
#include "core/log_listing.h"
#include "core/mascara_segredos.h"
#include "core/platform.h"
#include "core/status_listing.h"
#include "operations/consulta_mfe.h"
#include "operations/consulta_status.h"
#include "operations/extracao_log.h"
#include "operations/relatorio.h"
#include "operations/relatorio_textos.h"

namespace relatorio {

namespace {

// At 1 << 20, which is 1,048,576 bytes, a network settings file is not read at all. The note then
// gives its size against this number, through arquivoNaoLido's TooLarge case.
constexpr qint64 kMaxArquivoRede = 1 << 20;

// A wide screen gets the sections side by side where they are short (program and query, the two
// status layouts); paper gets one column with the tables' headers repeated on every page.
const char* const kEstilo =
    "body{font-family:sans-serif;font-size:10.5pt;color:#111;margin:1.5em auto;padding:0 1.5em;"
    "max-width:140em}"
    "h1{font-size:16pt;margin-bottom:.2em}h2{font-size:12.5pt;border-bottom:1px solid #888;margin-top:1.6em}"
    "h3{font-size:11pt;margin-bottom:.3em}"
    ".grade{display:grid;grid-template-columns:repeat(auto-fit,minmax(min(100%,40em),1fr));gap:0 2.5em}"
    ".grade>section{min-width:0}"
    "table{border-collapse:collapse;margin:.4em 0;width:100%}"
    "th,td{border:1px solid #bbb;padding:2px 6px;text-align:left;vertical-align:top}"
    "th{background:#eee}td.r{width:16em;color:#333}td.n{text-align:right;white-space:nowrap}"
    "td.q{white-space:nowrap}.largo{overflow-x:auto}"
    "pre{background:#f6f6f6;border:1px solid #ddd;padding:6px;white-space:pre-wrap;word-break:break-all;"
    "font-size:9pt}"
    ".ok{color:#1a6b1a}.atencao{color:#9a5b00}.falha{color:#b00000}tr.falha{color:inherit}"
    "tr.falha td{background:#fdf0f0}"
    ".resumo{border:2px solid #888;padding:.5em 1em}.resumo h2{margin-top:.3em}"
    "dl.fatos{display:grid;grid-template-columns:max-content 1fr;gap:.25em 1.5em;margin:.5em 0}"
    "dl.fatos dt{color:#333}dl.fatos dd{margin:0;font-weight:bold}.nota{color:#555}"
    "@page{margin:1.5cm}"
    "@media print{body{margin:0;padding:0;max-width:none;font-size:9pt}.grade{display:block}"
    ".largo{overflow:visible}h2,h3{break-after:avoid}thead{display:table-header-group}"
    "tr,.resumo{break-inside:avoid}pre{break-inside:auto}"
    "th,tr.falha td{-webkit-print-color-adjust:exact;print-color-adjust:exact}}";

// Escapes only, with no masking. It is used for the program's own texts: headings, summary labels
// and state names. Device and journal texts go through Escritor::seguro instead.
QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// Builds the page as one string, line by line. Each writer is bound to one activation code, which
// every seguro call masks. linha takes finished HTML. nota, pre and the tables take plain text and
// run it through seguro.
class Escritor {
public:
    explicit Escritor(const QString& codigo) : m_codigo(codigo) {}

    QString mascarado(const QString& s) const { return mascara::texto(s, {m_codigo}); }
    // Masks first, then escapes, so the code is searched for in the text as it was written rather
    // than in its escaped form.
    QString seguro(const QString& s) const { return esc(mascarado(s)); }

    // Appends exactly what it is given, plus a newline. Any device or journal text put in here
    // must already have passed through seguro or esc.
    void linha(const QString& html) { m_html += html + QLatin1Char('\n'); }
    // Escaped but not masked. The headings passed here are step titles and fixed strings.
    void titulo2(const QString& t) { linha(QStringLiteral("<h2>%1</h2>").arg(esc(t))); }
    void nota(const QString& t) { linha(QStringLiteral("<p class=\"nota\">%1</p>").arg(seguro(t))); }
    void pre(const QString& texto) { linha(QStringLiteral("<pre>%1</pre>").arg(seguro(texto))); }
    // The element name goes in unescaped. Only literals such as "section" are passed.
    void abre(const char* elemento) { linha(QStringLiteral("<%1>").arg(QLatin1String(elemento))); }
    void fecha(const char* elemento) { linha(QStringLiteral("</%1>").arg(QLatin1String(elemento))); }

    // Both the label and the value go through seguro, so a label is masked as well as escaped.
    void tabela(const QList<std::pair<QString, QString>>& pares) {
        linha(QStringLiteral("<table>"));
        for (const auto& [r, v] : pares)
            linha(QStringLiteral("<tr><td class=\"r\">%1</td><td>%2</td></tr>").arg(seguro(r), seguro(v)));
        linha(QStringLiteral("</table>"));
    }

    // A field marked abaixo shows its full value (valorCompleto) in a pre block. Any other field
    // shows c.valor inline. The pre tags are added after seguro, so they stay markup.
    void tabelaStatus(const QList<ItemStatus>& campos) {
        linha(QStringLiteral("<table>"));
        for (const ItemStatus& c : campos) {
            const QString valor =
                c.abaixo ? QStringLiteral("<pre>%1</pre>").arg(seguro(valorCompleto(c))) : seguro(c.valor);
            linha(QStringLiteral("<tr><td class=\"r\">%1</td><td>%2</td></tr>").arg(seguro(c.rotulo), valor));
        }
        linha(QStringLiteral("</table>"));
    }

    QString html() const { return m_html; }

private:
    QString m_codigo;
    QString m_html;
};

// The answer's first fields, or what kind of failure the call met and what to look at.
void resposta(Escritor& w, const Passo& p, const Ambiente& a) {
    // A failure kind is shown first, in words from textoDaFalha, which is given the environment
    // and the answer. A step with neither a failure kind nor an answer is one the facts did not
    // hold (see html's passo), so it reads as not made.
    if (!p.falha.isEmpty()) {
        w.linha(
            QStringLiteral("<p class=\"falha\">%1</p>").arg(w.seguro(textoDaFalha(p.falha, a, p.resposta))));
    } else if (!p.resposta) {
        w.nota(QStringLiteral("Chamada não realizada."));
    }
    if (!p.resposta) return;
    const Resposta& r = *p.resposta;
    // An answer without a result code gets a one-row table holding only its first text, labelled
    // as the failure.
    if (!r.codigo()) {
        w.tabela({{QStringLiteral("Falha"), r.texto(0)}});
        return;
    }
    // Texts 0 to 2 are session, return code and message. When text 3 is not empty, texts 3 and 4
    // are added after them.
    QList<std::pair<QString, QString>> pares = {{QStringLiteral("Sessão"), r.texto(0)},
                                                {QStringLiteral("Código de retorno"), r.texto(1)},
                                                {QStringLiteral("Mensagem"), r.texto(2)}};
    // The tax authority's code and message, when the answer carries them.
    if (!r.texto(3).isEmpty())
        pares << std::pair{QStringLiteral("Código SEFAZ"), r.texto(3)}
              << std::pair{QStringLiteral("Mensagem SEFAZ"), r.texto(4)};
    w.tabela(pares);
}

// The device's times carry no zone: they are read as this machine's, and said so.
void notaDoFuso(Escritor& w, const Ambiente& a) {
    // horario gives "dd/MM/yyyy HH:mm:ss -03:00". Space-separated section 2 of it is just the
    // offset, for example "-03:00".
    w.nota(QStringLiteral("Horários do MFE segundo o relógio do MFE, no fuso desta máquina (%1).")
               .arg(horario(a.agora).section(u' ', 2)));
}

// The whole answer is re-read as UTF-8 through ansi::reReadAsUtf8, then masked and escaped inside
// a pre block.
void bruto(Escritor& w, const QString& texto) {
    w.linha(QStringLiteral("<h3>Resposta completa</h3>"));
    w.pre(ansi::reReadAsUtf8(texto));
}

// Maps a state to a CSS class from kEstilo; UNKNOWN and WARNING share "atencao". A value outside
// the switch gets no class.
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

// The heading is coloured by the verdict's state. Each reason in the list carries that same
// overall class, not a class of its own. Summary labels are only escaped; their values are masked
// too.
void secaoResumo(Escritor& w, const Fatos& f) {
    w.linha(QStringLiteral("<section class=\"resumo\">"));
    w.linha(QStringLiteral("<h2>Resumo: <span class=\"%1\">%2</span></h2>")
                .arg(classeDoEstado(f.veredito.estado), esc(verificacao::nome(f.veredito.estado))));
    w.linha(QStringLiteral("<dl class=\"fatos\">"));
    for (const auto& [rotulo, valor] : linhasDoResumo(f))
        w.linha(QStringLiteral("<dt>%1</dt><dd>%2</dd>").arg(esc(rotulo), w.seguro(valor)));
    w.linha(QStringLiteral("</dl>"));
    if (f.veredito.motivos.isEmpty()) {
        w.linha(QStringLiteral("<p class=\"ok\">Nada de errado encontrado.</p>"));
    } else {
        w.linha(QStringLiteral("<ul>"));
        for (const QString& m : f.veredito.motivos)
            w.linha(QStringLiteral("<li class=\"%1\">%2</li>")
                        .arg(classeDoEstado(f.veredito.estado), w.seguro(m)));
        w.linha(QStringLiteral("</ul>"));
    }
    w.linha(QStringLiteral("</section>"));
}

// Program and command are joined by a space and trimmed, so when one of them is empty no stray
// space is left. When both are empty the result is empty.
QString origem(const JournalEntry& e) {
    return QStringList{e.programa, e.comando}.join(u' ').trimmed();
}

// The code of a call; a call nobody answered has none, and says so.
QString codigoDaEntrada(const JournalEntry& e) {
    return e.codigo.isEmpty() ? QStringLiteral("(sem código)") : e.codigo;
}

// Only a call judged sem_resposta gets the placeholder text. Any other call without a message
// leaves its cell blank.
QString mensagemDaEntrada(const JournalEntry& e) {
    if (!e.mensagem.isEmpty()) return e.mensagem;
    return falhaDaEntrada(e) == QLatin1String(falha::kSemResposta) ? QStringLiteral("(nenhuma resposta)")
                                                            : QString();
}

void secaoUltimosErros(Escritor& w, const Fatos& f) {
    w.titulo2(QStringLiteral("Últimos erros"));
    if (f.ultimosErros.isEmpty()) {
        w.nota(f.ambiente.diario.isEmpty() ? QStringLiteral("Sem diário de chamadas.")
                                           : QStringLiteral("Nenhuma chamada com falha no diário."));
        return;
    }
    w.linha(
        QStringLiteral("<div class=\"largo\"><table><thead><tr><th>Quando</th><th>Falha</th><th>Origem</th>"
                       "<th>Função</th><th>Código</th><th>Mensagem</th></tr></thead><tbody>"));
    // The failure's name is given the entry's access mode (e.modo), so the same kind can read
    // differently per mode.
    for (const JournalEntry& e : f.ultimosErros)
        w.linha(QStringLiteral("<tr class=\"falha\"><td class=\"q\">%1</td><td>%2</td><td>%3</td><td>%4</td>"
                               "<td>%5</td><td>%6</td></tr>")
                    .arg(w.seguro(horario(e.quando)), w.seguro(nomeDaFalha(falhaDaEntrada(e), e.modo)),
                         w.seguro(origem(e)), w.seguro(e.funcao), w.seguro(codigoDaEntrada(e)),
                         w.seguro(mensagemDaEntrada(e))));
    w.linha(QStringLiteral("</tbody></table></div>"));
}

void secaoPrograma(Escritor& w, const Ambiente& a) {
    w.titulo2(QStringLiteral("Programa"));
    QList<std::pair<QString, QString>> programa = {{QStringLiteral("Versão do programa"), a.versaoPrograma},
                                                   {QStringLiteral("Modo de acesso"), a.modoAcesso}};
    // Only the exact value "DLL" adds the library and its version. Any other modoAcesso, including
    // an empty one, shows the Integrador folder.
    if (a.modoAcesso == QLatin1String("DLL"))
        programa << std::pair{QStringLiteral("Biblioteca do MFE"), a.biblioteca}
                 << std::pair{QStringLiteral("Versão da biblioteca"),
                              a.versaoBiblioteca.isEmpty() ? QStringLiteral("(sem versão no arquivo)")
                                                           : a.versaoBiblioteca};
    else
        programa << std::pair{QStringLiteral("Pasta do Integrador"), a.pastaIntegrador};
    programa << std::pair{QStringLiteral("Sistema operacional"), a.sistema}
             << std::pair{QStringLiteral("Pasta dos arquivos"), a.pastaArquivos};
    w.tabela(programa);
}

void secaoConsulta(Escritor& w, const Passo& p, const Ambiente& a) {
    w.titulo2(p.titulo);
    resposta(w, p, a);
    if (!p.resposta) return;
    // This is the same test fatos uses to set emOperacao: consulta_mfe::le with an empty second
    // argument.
    w.nota(consulta_mfe::le(*p.resposta, {}).emOperacao ? QStringLiteral("MFE em operação")
                                                        : QStringLiteral("MFE inoperante"));
    bruto(w, p.resposta->retorno());
}

void secaoStatus(Escritor& w, const Passo& p, consulta_status::Leiaute leiaute, const Ambiente& a) {
    w.titulo2(p.titulo);
    resposta(w, p, a);
    if (!p.resposta) return;
    // Only return code "10000" gets the field table and the time-zone note. Any other code with no
    // failure kind gets the status reader's messages. A call with a failure kind gets only the
    // failure line already written by resposta. The raw answer always follows.
    if (p.resposta->codigoIgual("10000")) {
        w.tabelaStatus(leiaute == consulta_status::Leiaute::SAT ? itensStatusSAT(p.resposta->retorno())
                                                                : itensStatusMFE(p.resposta->retorno()));
        notaDoFuso(w, a);
    } else if (p.falha.isEmpty()) {
        const Desfecho d = leiaute == consulta_status::Leiaute::SAT ? consulta_status::sat::le(*p.resposta, a.msgFalhaComunicacao)
                                                                   : consulta_status::mfe::le(*p.resposta, a.msgFalhaComunicacao);
        for (const QString& m : d.mensagens) w.nota(m);
    }
    bruto(w, p.resposta->retorno());
}

// Why a network file is not shown, in a line naming it; empty when it was read.
QString arquivoNaoLido(const QString& nome, const platform::BoundedRead& lido) {
    // ReadStatus::Failed, and any status the switch does not list, fall through to the generic
    // "could not be read" line after it.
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
            // For example, a 2,000,000-byte file reads "tem 2000000 bytes, acima do limite de
            // 1048576 bytes".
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
        const platform::BoundedRead lido = platform::readRegularFile(
            QDir(pasta).filePath(QLatin1String(nome)), kMaxArquivoRede, {.followLink = true});
        if (const QString motivo = arquivoNaoLido(QLatin1String(nome), lido); !motivo.isEmpty()) {
            w.nota(motivo);
            continue;
        }
        // mascara::documento yields the masked text only when the bytes parse as XML. Otherwise
        // only a note is written, and none of the file's bytes reach the page.
        const auto doc = mascara::documento(lido.bytes);
        if (!doc)
            w.nota(QStringLiteral("O arquivo não é um XML válido; o conteúdo não é mostrado."));
        else
            w.pre(*doc);
    }
}

void secaoDiario(Escritor& w, const Fatos& f) {
    w.titulo2(QStringLiteral("Últimas chamadas ao MFE"));
    if (f.chamadas.isEmpty()) {
        w.nota(QStringLiteral("Nenhuma chamada registrada."));
        return;
    }
    w.nota(QStringLiteral("A mais recente primeiro."));
    w.linha(
        QStringLiteral("<div class=\"largo\"><table><thead><tr><th>Quando</th><th>Origem</th><th>Acesso</th>"
                       "<th>Função</th><th>Sessão</th><th>Código</th><th>Mensagem</th><th>Falha</th>"
                       "<th>Duração (ms)</th></tr></thead><tbody>"));
    // A row is tinted with class "falha" whenever falhaDaEntrada finds a failure kind, including
    // busy and unanswered calls.
    for (const JournalEntry& e : f.chamadas) {
        const QString falha = falhaDaEntrada(e);
        // The multi-argument QString::arg fills at most nine placeholders, lowest first, so %10
        // survives the first call and is filled by the second .arg. The session is zero-padded to
        // six digits, for example 42 becomes "000042".
        w.linha(QStringLiteral(
                    "<tr%1><td class=\"q\">%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td>"
                    "<td>%8</td><td>%9</td><td class=\"n\">%10</td></tr>")
                    .arg(falha.isEmpty() ? QString() : QStringLiteral(" class=\"falha\""),
                         w.seguro(horario(e.quando)), w.seguro(origem(e)), w.seguro(e.modo),
                         w.seguro(e.funcao),
                         w.seguro(QString::number(e.sessao).rightJustified(6, QLatin1Char('0'))),
                         w.seguro(codigoDaEntrada(e)), w.seguro(mensagemDaEntrada(e)),
                         w.seguro(falha.isEmpty() ? QString() : nomeDaFalha(falha, e.modo)))
                    .arg(w.seguro(QString::number(e.duracaoMs))));
    }
    w.linha(QStringLiteral("</tbody></table></div>"));
}

// The log's answer without its content (which the sections show decoded), then the listing.
void secaoLog(Escritor& w, const Passo& p, extracao_log::Modo modo, const QString& titulo,
              const Ambiente& a) {
    w.titulo2(titulo);
    // Both log sections read the same step, passo(3). SuperLog shows the answer table and falls
    // back to the raw answer. The full-log annex shows only decoded lines, and nothing when the
    // call failed or was not made.
    const bool superLog = modo == extracao_log::Modo::SuperLog;
    if (superLog) resposta(w, p, a);
    // SuperLog still decodes an answer that carries a failure kind, because its lines may still be
    // usable.
    if (!p.resposta || (!superLog && !p.falha.isEmpty())) return;
    const Desfecho d = modo == extracao_log::Modo::SuperLog ? extracao_log::superlog::le(*p.resposta, a.msgFalhaComunicacao)
                                                            : extracao_log::inteiro::le(*p.resposta, a.msgFalhaComunicacao);
    // The reader's messages are left out when a failure kind exists, so they do not repeat the
    // failure line written above.
    if (p.falha.isEmpty())
        for (const QString& m : d.mensagens) w.nota(m);
    // Decoded lines have their times read in this machine's zone, so the zone note comes before
    // them.
    if (d.linhas) {
        notaDoFuso(w, a);
        w.pre(d.linhas->join(u'\n'));
    } else if (superLog)
        bruto(w, p.resposta->retorno());
}

}  // namespace

// The sections always come in this order. The two grid blocks pair program with query, and the SAT
// status layout with the MFE one; on paper the CSS stacks them in one column.
QString html(const Fatos& f, const QString& codigo) {
    using consulta_status::Leiaute;
    const Ambiente& a = f.ambiente;
    // A call the facts do not hold (facts gathered without calls) keeps its heading.
    const auto passo = [&f](int i) {
        // A step index the facts lack gets its heading from titulosDosPassos, with no answer and
        // an empty failure kind. That step then renders as a call not made.
        return f.passos.value(i, Passo{titulosDosPassos().value(i), {}, {}, {}});
    };
    Escritor w(codigo);
    w.linha(QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">"));
    w.linha(QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
    // The serial is already masked in fatos. seguro masks it again and escapes it for the title.
    w.linha(QStringLiteral("<title>Relatório de Diagnóstico do MFE %1</title>").arg(w.seguro(f.numeroSerie)));
    w.linha(QStringLiteral("<style>%1</style>\n</head>\n<body>").arg(QLatin1String(kEstilo)));
    w.linha(QStringLiteral("<h1>Relatório de Diagnóstico do MFE</h1>"));
    // An empty serial is shown as "desconhecido". The whole line is masked and escaped by nota.
    w.nota(
        QStringLiteral("MFE nº de série %1 — gerado em %2")
            .arg(f.numeroSerie.isEmpty() ? QStringLiteral("desconhecido") : f.numeroSerie, horario(a.agora)));

    secaoResumo(w, f);
    w.abre("section");
    secaoUltimosErros(w, f);
    w.fecha("section");
    w.linha(QStringLiteral("<div class=\"grade\">\n<section>"));
    secaoPrograma(w, a);
    w.linha(QStringLiteral("</section>\n<section>"));
    secaoConsulta(w, passo(0), a);
    w.linha(QStringLiteral("</section>\n</div>\n<div class=\"grade\">\n<section>"));
    secaoStatus(w, passo(1), Leiaute::SAT, a);
    w.linha(QStringLiteral("</section>\n<section>"));
    secaoStatus(w, passo(2), Leiaute::MFE, a);
    w.linha(QStringLiteral("</section>\n</div>"));
    w.abre("section");
    // The SuperLog section comes right after the status sections. The full log of the same step is
    // kept for the annex at the end of the page.
    secaoLog(w, passo(3), extracao_log::Modo::SuperLog, QStringLiteral("SuperLog"), a);
    w.fecha("section");
    w.abre("section");
    secaoRede(w, a.pastaArquivos);
    w.fecha("section");
    w.abre("section");
    secaoDiario(w, f);
    w.fecha("section");
    w.abre("section");
    secaoLog(w, passo(3), extracao_log::Modo::LogInteiro, QStringLiteral("Anexo: log completo do MFE"), a);
    w.fecha("section");
    w.linha(QStringLiteral("</body>\n</html>"));
    return w.html();
}

}  // namespace relatorio
