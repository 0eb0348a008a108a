#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/chamada.h"
#include "operations/verificacao.h"

// The diagnostic report: one self-contained HTML file with what a technician needs to look at a
// device from afar: the program and its access, the device's answers (query, status in both
// layouts, log), the network settings files, the last device calls and a summary of what looks
// wrong. Nothing secret goes into it. The same code serves the window and the command line: each
// gives its own call (operations/chamada.h).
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
    QString versaoBiblioteca;  // as the main page shows it
    QString pastaIntegrador;   // in Integrador mode
    QString sistema;           // the operating system, in words
    QString pastaArquivos;     // where ConfRede.xml, ConfRedeMFE1.xml and ConfRedeMFE2.xml live
    QString diario;            // the journal of device calls; empty: none
    QString msgFalhaComunicacao;
    QDateTime agora;
    verificacao::Limites limites;
};

struct Relatorio {
    QString html;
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
