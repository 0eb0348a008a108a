#pragma once

struct Comando;

// The commands that ask the device, one file each: the command's options, arguments and run.
const Comando& comandoConsultar();
const Comando& comandoStatus();
const Comando& comandoLog();
const Comando& comandoSessao();
const Comando& comandoVerificar();
const Comando& comandoRelatorio();
const Comando& comandoMetricas();
