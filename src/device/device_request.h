#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

#include "device/mfe_function.h"

// One device function with its arguments after numeroSessao, ready for either access mode. Built
// only by the functions below, one per device function with its real argument types, so a wrong
// order or kind of argument does not compile. Texts go to the device in the ANSI code page;
// documents (sale, cancellation, network configuration) are passed as bytes already in it.
struct DeviceRequest {
    MfeFunction function;
    QList<MfeArg> args;
};

namespace mfe {

DeviceRequest consultarSAT();
DeviceRequest ativarSAT(int subComando, const QString& codigoDeAtivacao, const QString& cnpj, int cUF);
DeviceRequest comunicarCertificadoICPBRASIL(const QString& codigoDeAtivacao, const QByteArray& certificado);
DeviceRequest enviarDadosVenda(const QString& codigoDeAtivacao, const QByteArray& dadosVenda);
DeviceRequest cancelarUltimaVenda(const QString& codigoDeAtivacao, const QString& chave,
                                  const QByteArray& dadosCancelamento);
DeviceRequest testeFimAFim(const QString& codigoDeAtivacao, const QByteArray& dadosVenda);
DeviceRequest consultarStatusOperacional(const QString& codigoDeAtivacao);
DeviceRequest consultarStatusOperacionalMFE(const QString& codigoDeAtivacao);
DeviceRequest consultarNumeroSessao(const QString& codigoDeAtivacao, int cNumeroDeSessao);
DeviceRequest associarAssinatura(const QString& codigoDeAtivacao, const QString& cnpjValue,
                                 const QString& assinaturaCNPJs);
DeviceRequest atualizarSoftwareSAT(const QString& codigoDeAtivacao);
DeviceRequest extrairLogs(const QString& codigoDeAtivacao);
DeviceRequest bloquearSAT(const QString& codigoDeAtivacao);
DeviceRequest desbloquearSAT(const QString& codigoDeAtivacao);
DeviceRequest trocarCodigoDeAtivacao(const QString& codigoDeAtivacao, int opcao, const QString& novoCodigo,
                                     const QString& confNovoCodigo);
DeviceRequest configurarInterfaceDeRede(const QString& codigoDeAtivacao, const QByteArray& dadosConfiguracao);
DeviceRequest configurarInterfaceDeRedeMFE(const QString& codigoDeAtivacao,
                                           const QByteArray& dadosConfiguracao);

}  // namespace mfe
