#pragma once

#include <QString>
#include <optional>

struct Ambiente;

// The activation code, never from the command line (any user may read a process's arguments):
// from the file named with --codigo-arquivo (only when no one but its owner may read it), else from
// MFE_CODIGO_ATIVACAO, else typed on the terminal without echo. Never written anywhere: once read,
// it is masked in every text of the run (conheceCodigo).
struct CodigoLido {
    std::optional<QString> codigo;
    QString erro;  // why there is none
};
CodigoLido leCodigo(const QString& arquivo, const Ambiente& ambiente);
