#pragma once

#include "shell/page_row.h"

// The program's pages: one row per page, in the order the window builds them.
const QList<PageRow>& tabelaDePaginas();
