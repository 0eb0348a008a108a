#pragma once

#include <QString>

// State that every operation shares for the whole run; read and written on the UI thread only.
struct SharedState {
    QString NumSessao = QStringLiteral("000000");  // session number of the last device call
    QString Retorno;                               // the last response string
    QString CodigoValidado;                        // code typed in the activation-code prompt
    bool ValidaCancelado = true;                   // the last prompt was closed without confirming
    QString DllCarregada;                          // driver library in use; empty: Integrador exchange
    QString ArquivoIni;                            // the settings file
    QString MsgFalhaComunicacao;                   // why the device cannot be reached in this mode
    QString TituloJanela;                          // caption without the access-mode suffix
};
