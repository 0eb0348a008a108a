// The table of operations: each keeps the contract (operations/contrato.h), which the compiler
// checks here as the library builds. An operation that makes several calls (the folder send, the
// report) or judges another's answer (the health check) is built of these and is not listed.
#include "operations/associacao.h"
#include "operations/ativacao.h"
#include "operations/cancelamento.h"
#include "operations/configuracao_rede.h"
#include "operations/configuracao_rede_mfe.h"
#include "operations/consulta_mfe.h"
#include "operations/consulta_sessao.h"
#include "operations/consulta_status.h"
#include "operations/contrato.h"
#include "operations/envio_venda.h"
#include "operations/extracao_log.h"
#include "operations/operacao_com_codigo.h"
#include "operations/teste_fim_a_fim.h"
#include "operations/troca_codigo.h"

#define MFE_CONTRATO(op)                                                                    \
    static_assert(segueContrato<op::Entrada, op::Campo>(&op::valida, &op::pedido, &op::le), \
                  #op " keeps the operation contract")

MFE_CONTRATO(associacao);
MFE_CONTRATO(ativacao);
MFE_CONTRATO(cancelamento);
MFE_CONTRATO(configuracao_rede);
MFE_CONTRATO(configuracao_rede_mfe);
MFE_CONTRATO(consulta_mfe);
MFE_CONTRATO(consulta_sessao);
MFE_CONTRATO(consulta_status::sat);
MFE_CONTRATO(consulta_status::mfe);
MFE_CONTRATO(envio_venda);
MFE_CONTRATO(extracao_log::inteiro);
MFE_CONTRATO(extracao_log::superlog);
MFE_CONTRATO(operacao_com_codigo);
MFE_CONTRATO(teste_fim_a_fim);
MFE_CONTRATO(troca_codigo);
