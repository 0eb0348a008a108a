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

enum Inicio { QuandoAberta, NoInicio };

template <typename P>
PageRow linha(QList<BotaoEsquerdo> botoes, Inicio inicio = QuandoAberta) {
    return {[](PageHost& host, QWidget* parent) -> OperationPage* { return new P(host, parent); },
            &P::staticMetaObject, std::move(botoes), inicio == NoInicio};
}

// A button of the column's upper part, and one of its foot.
BotaoEsquerdo botao(const char* nome, const char* legenda, int ordem) {
    return {QLatin1String(nome), QString::fromUtf8(legenda), ordem, false};
}
BotaoEsquerdo botaoDoRodape(const char* nome, const char* legenda, int ordem) {
    return {QLatin1String(nome), QString::fromUtf8(legenda), ordem, true};
}

}  // namespace

// clang-format off
const QList<PageRow>& tabelaDePaginas() {
    static const QList<PageRow> tabela = {
        // device query; the page the window opens with
        linha<PaginaKodra>({botao("BtnPrincipal", "MFE - KODRA", 0)}, NoInicio),

        // activation code change
        linha<PaginaCodAtiva>({botao("BtnCodAtivacao", "Trocar Cód. Ativação", 9)}),

        // activation
        linha<PaginaAtivacao>({botao("BtnAtivacao", "Ativação do MFE", 3)}),

        // commercial application association
        linha<PaginaAssocAss>({botao("BtnAssocAssin", "Associar Aplic. Comercial", 4)}),

        // block, unblock and deactivation
        linha<PaginaBloq>({botao("BtnBloquearSAT", "Bloquear/Desbloquear", 10)}),

        // end-to-end tests, sale, cancellation and session query
        linha<PaginaTeste>({botao("BtnTestefimafim", "Testes", 5)}),

        // network configuration, single interface
        linha<PaginaConfRede>({botao("BtnConfRede", "Config. da Rede", 1)}),

        // network configuration, two interfaces
        linha<PaginaConfRedeMFE>({botao("BtnConfRedeMFE", "Config. da Rede MFE", 2)}),

        // operational status, both layouts
        linha<PaginaStatus>({botao("BitBtnStatus", "Status Operacional", 6),
                             botao("BitBtnStatusMFE", "Status Operacional MFE", 7)}),

        // log extraction and SuperLog
        linha<PaginaLog>({botao("BitLogs", "Extrair Logs", 8),
                          botaoDoRodape("BitSuperLog", "SuperLog", 0)}),

        // basic software update
        linha<PaginaAtualizaSW>({botao("BitAtualizaSW", "Atualizar SW Básico", 11)}),
    };
    return tabela;
}
// clang-format on

int indiceDaPagina(const QMetaObject& tipo) {
    const QList<PageRow>& tabela = tabelaDePaginas();
    for (int i = 0; i < tabela.size(); ++i)
        if (tabela[i].tipo == &tipo) return i;
    return -1;
}
