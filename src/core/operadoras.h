#pragma once

#include <QList>

// The modem settings offered for the main carriers' machine-to-machine data plans: the user name
// and access point each carrier publishes, the password the device's maker sets for it, and the
// number the modem dials. "NENHUMA" empties the four values.
struct Operadora {
    const char* botao;    // object name of the preset button
    const char* legenda;  // its caption
    const char* usuario;
    const char* senha;
    const char* phone;
    const char* apn;
};

const QList<Operadora>& operadoras();
