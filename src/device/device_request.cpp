/*
 * Builds one DeviceRequest per device function: each mfe function names its MfeFunction and lists
 * its arguments in the order the device takes them, and make turns that braced list into the
 * request's argument list. An int becomes a 32-bit integer, a QString goes through
 * ansi::fromUnicode, and a QByteArray (sale data, certificate, network settings, cancellation
 * data) goes in as given.
 */
#include "device/device_request.h"

#include "core/ansi_codec.h"

namespace {

// One argument, in the form the device takes it.
struct Arg {
    // Not explicit, so a braced list can mix ints, QStrings and QByteArrays; the int is narrowed
    // to std::int32_t.
    Arg(int number) : value(std::int32_t(number)) {}
    // Text is turned into bytes here with ansi::fromUnicode, so callers pass Unicode strings.
    Arg(const QString& text) : value(ansi::fromUnicode(text)) {}
    Arg(const QByteArray& bytes) : value(bytes) {}
    MfeArg value;
};

// The arguments are appended in the order listed; with none, as for ConsultarSAT, the request
// carries an empty argument list.
DeviceRequest make(MfeFunction function, std::initializer_list<Arg> args = {}) {
    DeviceRequest request{function, {}};
    for (const Arg& a : args) request.args.append(a.value);
    return request;
}

using F = MfeFunction;

}  // namespace

namespace mfe {

DeviceRequest consultarSAT() {
    return make(F::ConsultarSAT);
}
// For example, the list {subComando, codigo, cnpj, cUF} gives four arguments: integer, text, text,
// integer.
DeviceRequest ativarSAT(int subComando, const QString& codigo, const QString& cnpj, int cUF) {
    return make(F::AtivarSAT, {subComando, codigo, cnpj, cUF});
}
DeviceRequest comunicarCertificadoICPBRASIL(const QString& codigo, const QByteArray& certificado) {
    return make(F::ComunicarCertificadoICPBRASIL, {codigo, certificado});
}
DeviceRequest enviarDadosVenda(const QString& codigo, const QByteArray& dadosVenda) {
    return make(F::EnviarDadosVenda, {codigo, dadosVenda});
}
DeviceRequest cancelarUltimaVenda(const QString& codigo, const QString& chave, const QByteArray& dados) {
    return make(F::CancelarUltimaVenda, {codigo, chave, dados});
}
DeviceRequest testeFimAFim(const QString& codigo, const QByteArray& dadosVenda) {
    return make(F::TesteFimAFim, {codigo, dadosVenda});
}
DeviceRequest consultarStatusOperacional(const QString& codigo) {
    return make(F::ConsultarStatusOperacional, {codigo});
}
DeviceRequest consultarStatusOperacionalMFE(const QString& codigo) {
    return make(F::ConsultarStatusOperacionalMFE, {codigo});
}
DeviceRequest consultarNumeroSessao(const QString& codigo, int cNumeroDeSessao) {
    return make(F::ConsultarNumeroSessao, {codigo, cNumeroDeSessao});
}
DeviceRequest associarAssinatura(const QString& codigo, const QString& cnpjValue, const QString& assinatura) {
    return make(F::AssociarAssinatura, {codigo, cnpjValue, assinatura});
}
DeviceRequest atualizarSoftwareSAT(const QString& codigo) {
    return make(F::AtualizarSoftwareSAT, {codigo});
}
DeviceRequest extrairLogs(const QString& codigo) {
    return make(F::ExtrairLogs, {codigo});
}
DeviceRequest bloquearSAT(const QString& codigo) {
    return make(F::BloquearSAT, {codigo});
}
DeviceRequest desbloquearSAT(const QString& codigo) {
    return make(F::DesbloquearSAT, {codigo});
}
// The two ints and three strings mix in one list, each converted by its own Arg constructor.
DeviceRequest trocarCodigoDeAtivacao(const QString& codigo, int opcao, const QString& novo,
                                     const QString& conf) {
    return make(F::TrocarCodigoDeAtivacao, {codigo, opcao, novo, conf});
}
DeviceRequest configurarInterfaceDeRede(const QString& codigo, const QByteArray& dados) {
    return make(F::ConfigurarInterfaceDeRede, {codigo, dados});
}
DeviceRequest configurarInterfaceDeRedeMFE(const QString& codigo, const QByteArray& dados) {
    return make(F::ConfigurarInterfaceDeRedeMFE, {codigo, dados});
}

}  // namespace mfe
