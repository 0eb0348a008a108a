#include "core/operadoras.h"

// One row per button, in the order they are shown. The user names and access points are the ones
// the carriers give for M2M data lines; a contract with its own access point is typed over them.
const QList<Operadora>& operadoras() {
    static const QList<Operadora> tabela = {
        {"BitNenhum", "NENHUMA", "", "", "", ""},
        {"BitCLARO", "CLARO", "claro", "vrelk", "*99#", "generica.claro.com.br"},
        {"BitOI", "OI", "oi", "qk", "*99#", "gprs.oi.com.br"},
        {"BitTIM", "TIM", "tim", "wqz", "*99#", "timbrasil.br"},
        {"BitVIVO", "VIVO", "vivo", "kwib", "*99#", "smart.m2m.vivo.com.br"},
    };
    return tabela;
}
