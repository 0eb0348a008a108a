#pragma once

#include "shell/page_row.h"

// The program's pages: one row per page, in the order of the window's stack.
const QList<PageRow>& tabelaDePaginas();

// A page's place in the table (and so in the window's stack), by its class; -1 for none.
int indiceDaPagina(const QMetaObject& tipo);
template <typename P>
int indiceDaPagina() {
    return indiceDaPagina(P::staticMetaObject);
}
