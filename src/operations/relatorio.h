#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/falha_chamada.h"
#include "core/resposta.h"
#include "device/call_journal.h"
#include "device/device_request.h"
#include "operations/chamada.h"
#include "operations/verificacao.h"

// The diagnostic report: one self-contained HTML file with what a technician needs to look at a
// device from afar: a summary of the device's state and the health check's verdict, the last failed
// calls, the program and its access, the device's answers (query, status in both layouts, log), the
// network settings files and the last device calls. Nothing secret goes into it. The same facts
// are given as JSON. The same code serves the window and the command line: each gives its own call
// (operations/chamada.h).
namespace relatorio {

// Told before each call: which (from 1), of how many, and what it is.
using Progresso = std::function<void(int passo, int total, const QString& descricao)>;
// Asked before each call and after the last: true stops the report there (the window is closing).
using Parar = std::function<bool()>;

// The program's own state, as the caller knows it.
struct Ambiente {
    QString versaoPrograma;
    QString modoAcesso;        // "DLL" or "INTEGRADOR"
    QString biblioteca;        // the driver library file, in DLL mode
    QString versaoBiblioteca;  // the library file's version ("01.05.00"); empty when it has none
    QString pastaIntegrador;   // in Integrador mode
    QString sistema;           // the operating system, in words
    QString pastaArquivos;     // where ConfRede.xml, ConfRedeMFE1.xml and ConfRedeMFE2.xml live
    QString diario;            // the journal of device calls; empty: none
    QString msgFalhaComunicacao;
    QDateTime agora;
    verificacao::Limites limites;
};

// One call of the report and what came of it.
struct Passo {
    QString titulo;
    QString funcao;                    // the device function's name
    std::optional<Resposta> resposta;  // nothing: the call was not made
    QString falha;                     // its failure kind; empty for an answer
};

// What the report states, gathered once and written as HTML and as JSON.
struct Fatos {
    Ambiente ambiente;
    QString numeroSerie;           // masked; empty when no status was read
    bool emOperacao = false;       // the query's answer says so
    verificacao::Leitura leitura;  // from the MFE layout's status
    verificacao::Veredito veredito;
    QList<Passo> passos;
    QList<JournalEntry> chamadas;      // the journal's last calls, newest first
    QList<JournalEntry> ultimosErros;  // its last failed calls, newest first
};

struct Relatorio {
    QString html;
    QJsonObject json;     // the same facts (json())
    QString numeroSerie;  // from the status answer; empty when no status was read
    verificacao::Veredito veredito;
    // Stopped before its calls were done: no text, nothing to save (calls that were never made would
    // read as a device that does not answer).
    bool interrompido = false;
};

// Runs the calls one after another (a call that fails goes into the report as its answer or its
// failure) and writes the report. codigo: the activation code for the calls that need it; it is
// masked wherever a device text would echo it. When parar says so, no further call is made and the
// report comes back interrompido.
Relatorio gera(const Ambiente& ambiente, const QString& codigo, const Chamada& chamada,
               const Progresso& progresso = {}, const Parar& parar = {});

// The report's facts from the answers and the journal, without calling anything.
Fatos fatos(const Ambiente& ambiente, const QString& codigo, QList<Passo> passos,
            const QList<JournalEntry>& diario);
// The page; every device text escaped, and masked (the code as well).
QString html(const Fatos& fatos, const QString& codigo);
// The facts with snake_case keys, device texts masked: "gerado_em", "numero_serie", "estado",
// "motivos", "mfe", "programa", "chamadas", "ultimos_erros". Times in ISO 8601 with their offset,
// null when absent.
QJsonObject json(const Fatos& fatos, const QString& codigo);

// The failure kind of a call of the journal: its own, or for an entry that has none, what its answer
// shows (a busy code: "ocupado"; nothing at all: "sem_resposta"; a text without a result code:
// "ilegivel"); empty for an answer.
QString falhaDaEntrada(const JournalEntry& entrada);
// The failure kind of a step's answer: no call made ("sem_biblioteca"), else the call's own kind or
// what its text shows (falhaDaChamada); empty for an answer.
QString falhaDaResposta(const std::optional<Resposta>& resposta);

// "dd/MM/yyyy HH:mm:ss -03:00": the time in this machine's zone, with the zone's offset.
QString horario(const QDateTime& quando);
// The same in ISO 8601: "2026-12-13T10:45:18-03:00" ("+00:00" in UTC, never "Z").
QString horarioIso(const QDateTime& quando);

// "Relatorio_MFE_<serial>_<yyyyMMdd_HHmmss>.html"; the serial reduced to letters, digits and
// hyphens, "sem_serie" when there is none. From the second report of the same second on, the
// number follows the time: "..._<yyyyMMdd_HHmmss>_2.html".
QString nomeDoArquivo(const QString& numeroSerie, const QDateTime& quando, int numero = 1);

// The folder reports are saved to: "relatorios" in the user's data folder of the program.
QString pastaPadrao();

// Saves the report, owner-only, as a new file under its name in the folder (made when missing),
// never replacing anything: when the name is taken (a report of the same second, or anything
// else) the next number is tried. The file's path, or nothing when it could not be written (*erro
// says why).
std::optional<QString> grava(const Relatorio& relatorio, const QString& pasta, const QDateTime& quando,
                             QString* erro = nullptr);

}  // namespace relatorio
