#pragma once

// The eleven pages of the main window, in index order.
enum Pagina {
    PagKodra,
    PagCodAtiva,
    PagAtivar,
    PagAssocAss,
    PagBloq,
    PagTeste,
    PagConfRede,
    PagConfRedeMFE,
    PagStatus,
    PagLog,
    PagAtualizaSW,
    PagCount,
};
