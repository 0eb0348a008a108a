#pragma once

#include <QString>

// Deprecated: what the pages still read from the window by hand, kept until every page takes these
// as values (the response and its session number come with Resposta, the prompt's code from
// PageHost::pedeCodigoAtivacao, the failure text from PageHost::msgFalhaComunicacao). Read and
// written on the UI thread only.
struct SharedState {
    QString NumSessao = QStringLiteral("000000");  // session number of the last device call
    QString Retorno;                               // the last response string
    QString CodigoValidado;                        // code typed in the activation-code prompt
    bool ValidaCancelado = true;                   // the last prompt was closed without confirming
    QString MsgFalhaComunicacao;                   // why the device cannot be reached in this mode
};
