#pragma once

#include <QString>

// What the main page shows about the access mode: the four status labels and the library's version.
struct SituacaoAcesso {
    struct Rotulo {
        QString texto;
        bool vermelho = false;
        bool visivel = false;
    };
    Rotulo dllMfe;
    Rotulo dllIntegrador;
    Rotulo erroDll;
    Rotulo xmlIntegrador;
    QString versaoDll = QStringLiteral("Versão da DLL:");
};
