#include "pages/page_table.h"

#include "pages/pagina_assoc_ass.h"
#include "pages/pagina_ativacao.h"
#include "pages/pagina_atualiza_sw.h"
#include "pages/pagina_bloq.h"
#include "pages/pagina_cod_ativa.h"
#include "pages/pagina_conf_rede.h"
#include "pages/pagina_conf_rede_mfe.h"
#include "pages/pagina_kodra.h"
#include "pages/pagina_log.h"
#include "pages/pagina_status.h"
#include "pages/pagina_teste.h"

namespace {

template <typename P>
PageRow linha(Pagina indice, QStringList botoes) {
    return {indice, [](PageHost& host, QWidget* parent) -> OperationPage* { return new P(host, parent); },
            std::move(botoes)};
}

}  // namespace

// clang-format off
const QList<PageRow>& tabelaDePaginas() {
    static const QList<PageRow> tabela = {
        // device query
        linha<PaginaKodra>(PagKodra, {QStringLiteral("BtnPrincipal")}),

        // activation code change
        linha<PaginaCodAtiva>(PagCodAtiva, {QStringLiteral("BtnCodAtivacao")}),

        // activation
        linha<PaginaAtivacao>(PagAtivar, {QStringLiteral("BtnAtivacao")}),

        // commercial application association
        linha<PaginaAssocAss>(PagAssocAss, {QStringLiteral("BtnAssocAssin")}),

        // block, unblock and deactivation
        linha<PaginaBloq>(PagBloq, {QStringLiteral("BtnBloquearSAT")}),

        // end-to-end tests, sale, cancellation and session query
        linha<PaginaTeste>(PagTeste, {QStringLiteral("BtnTestefimafim")}),

        // network configuration, single interface
        linha<PaginaConfRede>(PagConfRede, {QStringLiteral("BtnConfRede")}),

        // network configuration, two interfaces
        linha<PaginaConfRedeMFE>(PagConfRedeMFE, {QStringLiteral("BtnConfRedeMFE")}),

        // operational status, both layouts
        linha<PaginaStatus>(PagStatus, {QStringLiteral("BitBtnStatus"), QStringLiteral("BitBtnStatusMFE")}),

        // log extraction and SuperLog
        linha<PaginaLog>(PagLog, {QStringLiteral("BitLogs"), QStringLiteral("BitSuperLog")}),

        // basic software update
        linha<PaginaAtualizaSW>(PagAtualizaSW, {QStringLiteral("BitAtualizaSW")}),
    };
    return tabela;
}
// clang-format on
