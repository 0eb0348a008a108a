#pragma once

class Resposta;

// The exit statuses of the command line.
namespace saida {
inline constexpr int kSucesso = 0;      // the device answered with its success code
inline constexpr int kRecusado = 1;     // the device refused
inline constexpr int kSemResposta = 2;  // no answer, busy (xx098) or a response without a code
inline constexpr int kUsoErrado = 64;   // the command line itself is wrong
// A file could not be written after the device answered (a report, a log's -o), or what was
// written to standard output did not reach it (closed, a full disk): sysexits' EX_IOERR.
inline constexpr int kErroAoGravar = 74;

// The status for a device response: success is the function's "xx000".
int paraResposta(const Resposta& resposta);
}  // namespace saida
