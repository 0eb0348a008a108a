#pragma once

#include <QList>
#include <QStringList>
#include <functional>

#include "shell/paginas.h"

class OperationPage;
class PageHost;
class QWidget;

// One row per page: how to create it and which left-column buttons it answers. The window builds
// its pages and wires its buttons from the rows it is given; the program's table is pages/page_table.
struct PageRow {
    Pagina indice;
    std::function<OperationPage*(PageHost&, QWidget*)> criar;
    QStringList botoes;  // object names of the left-column buttons that open it
};
