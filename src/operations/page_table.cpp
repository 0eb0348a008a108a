/*
 * Lists each operation page once, in a table built on first use. Each row pairs a page index with
 * a factory and with the names of the left-column buttons that open that page. Pages with their
 * own class go through linha. Pages that have only a title bar go through vazia, which gives
 * PaginaVazia its object names and title.
 */
#include "operations/page_table.h"

#include "operations/pagina_ativacao.h"
#include "operations/pagina_conf_rede.h"
#include "operations/pagina_conf_rede_mfe.h"
#include "operations/pagina_kodra.h"
#include "operations/pagina_log.h"
#include "operations/pagina_status.h"
#include "operations/pagina_teste.h"
#include "operations/pagina_vazia.h"

namespace {

// The factory captures nothing, so each call builds a new P from the host and parent it is given.
template <typename P>
PageRow linha(Pagina indice, QStringList botoes) {
    return {indice, [](PageHost& host, QWidget* parent) -> OperationPage* { return new P(host, parent); },
            std::move(botoes)};
}

PageRow vazia(Pagina indice, const char* nome, const char* barra, const QString& titulo, QStringList botoes) {
    return {indice,
            [=](PageHost& host, QWidget* parent) -> OperationPage* {
                // nome and barra are captured as pointers and become QLatin1String on each call,
                // so they must outlive the table; the string literals passed below do.
                return new PaginaVazia(host, QLatin1String(nome), QLatin1String(barra), titulo, parent);
            },
            std::move(botoes)};
}

}  // namespace

// clang-format off
const QList<PageRow>& tabelaDePaginas() {
    // Built once, on the first call, and returned by reference after that. The status and log rows
    // each list two buttons, and the page tells them apart itself, as PaginaStatus::botaoEsquerdo
    // does by object name.
    static const QList<PageRow> tabela = {
        // device query
        linha<PaginaKodra>(PagKodra, {QStringLiteral("BtnPrincipal")}),

        // activation code change
        vazia(PagCodAtiva, "TabCodAtiva", "Panel2", QStringLiteral("CÓDIGO DE ATIVAÇÃO"), {QStringLiteral("BtnCodAtivacao")}),

        // activation
        linha<PaginaAtivacao>(PagAtivar, {QStringLiteral("BtnAtivacao")}),

        // commercial application association
        vazia(PagAssocAss, "TabAssocAss", "Panel5", QStringLiteral("ASSOCIAR APLIC. COMERCIAL"), {QStringLiteral("BtnAssocAssin")}),

        // block, unblock and deactivation
        vazia(PagBloq, "TabBloq", "Panel6", QStringLiteral("BLOQUEAR/DESBLOQUEAR"), {QStringLiteral("BtnBloquearSAT")}),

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
        vazia(PagAtualizaSW, "TabAtualizaSW", "Panel12", QStringLiteral("ATUALIZAR SOFTWARE BÁSICO"), {QStringLiteral("BitAtualizaSW")}),
    };
    return tabela;
}
// clang-format on
