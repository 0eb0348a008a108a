#pragma once

#include "operations/desfecho_cfe.h"

class Resposta;
struct DocumentoNaResposta;

// A sale or cancellation the device did not carry out (its code is not `sucesso`): the busy message
// first when the device did not answer, CFe.xml deleted, and the refusal's message when the response
// reaches it. False, and nothing added, on success.
bool recusada(DesfechoCFe& resultado, const Resposta& resposta, const DocumentoNaResposta& leitura,
              const char* sucesso, const QString& msgFalhaComunicacao);
