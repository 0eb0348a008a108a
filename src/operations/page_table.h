#pragma once

#include <QList>
#include <QStringList>
#include <functional>

#include "shell/paginas.h"

class OperationPage;
class PageHost;
class QWidget;

// One row per page: how to create it and which left-column buttons it answers. The window builds
// its pages and wires its buttons from this table alone; adding a page is its own source and a row.
struct PageRow {
    Pagina indice;
    std::function<OperationPage*(PageHost&, QWidget*)> criar;
    QStringList botoes;  // object names of the left-column buttons that open it
};
const QList<PageRow>& tabelaDePaginas();
