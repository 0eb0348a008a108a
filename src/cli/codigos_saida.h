#pragma once

#include <QList>
#include <QString>

class Resposta;

// The exit statuses of the command line: every status any command ends with is one of these.
namespace saida {
inline constexpr int kSucesso = 0;      // the device answered with its success code
inline constexpr int kRecusado = 1;     // the device refused
inline constexpr int kSemResposta = 2;  // no answer, busy (xx098) or a response without a code
inline constexpr int kUsoErrado = 64;   // the command line itself is wrong (sysexits' EX_USAGE)
// A file could not be written after the device answered (a report, a log's -o), or what was
// written to standard output did not reach it (closed, a full disk): sysexits' EX_IOERR.
inline constexpr int kErroAoGravar = 74;

// verificar follows the monitoring plugins instead.
namespace plugin {
inline constexpr int kOk = 0;
inline constexpr int kWarning = 1;
inline constexpr int kCritical = 2;
inline constexpr int kUnknown = 3;
}  // namespace plugin

// One row of the table the help and the manual list.
struct Descricao {
    int status;
    QString texto;
};
// Every status of the commands but verificar, in order.
QList<Descricao> tabela();
// verificar's statuses, in order.
QList<Descricao> tabelaDoPlugin();

// The status for a device response: success is the function's "xx000".
int paraResposta(const Resposta& resposta);
}  // namespace saida
