#pragma once

#include <QDateTime>
#include <QString>

#include "operations/relatorio.h"

class Acesso;

namespace relatorio {

// The report's account of the program, filled from the access the calls go by, for the window and the
// command line alike. pastaArquivos: where the network settings files live.
Ambiente ambiente(const Acesso& acesso, const QString& pastaArquivos, const QDateTime& agora);

}  // namespace relatorio
