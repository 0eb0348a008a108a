#pragma once

struct Contexto;

// The commands that ask the device, one file each.
int executaConsultar(Contexto& c);
int executaStatus(Contexto& c);
int executaLog(Contexto& c);
int executaSessao(Contexto& c);
int executaVerificar(Contexto& c);
int executaRelatorio(Contexto& c);
int executaMetricas(Contexto& c);
