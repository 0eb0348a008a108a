#pragma once

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho_cfe.h"
#include "operations/recusa.h"

// The end-to-end tests: a fixed one-item sale the device signs and passes to the tax authority as a
// test. The activation test takes only the taxpayer's CNPJ; the production test the real data of the
// taxpayer and of the software house, and the commercial application's signature.
namespace teste_fim_a_fim {

enum class Campo { Codigo, CnpjContribuinte, IeContribuinte, CnpjSoftwareHouse, Assinatura };

struct Entrada {
    QString codigo;  // as typed at the prompt
    bool producao = false;
    // The test data as the dialog holds them, digits alone.
    QString cnpjContribuinte;
    QString ieContribuinte;
    QString cnpjSoftwareHouse;
    // The signature's field: the signature itself, or the path of the file that holds it. Once
    // checked, the page puts there the signature read from that file.
    QString assinatura;
};

// The activation code, asked before the test data: shorter than the device accepts is refused.
std::optional<Recusa<Campo>> validaCodigo(const QString& codigo);
// The code, then the test data, each trimmed, the first refusal in this order: the taxpayer's CNPJ
// (empty; in the activation test also with wrong check digits), then in the production test the
// state registration, the software house's CNPJ and the signature, each refused when empty.
std::optional<Recusa<Campo>> valida(const Entrada& entrada);

// The title of the page while the test runs.
QString titulo(bool producao);

DeviceRequest pedido(const Entrada& entrada);

// Success ("09000"): the result message, the SEFAZ window, and the signed CF-e indented in the memo
// between separators and kept in CFe.xml. Any other code: the busy message first when the device did
// not answer, CFe.xml deleted, the result message and the SEFAZ window. A response that ends before
// the message, or whose document is missing or not well-formed, shows no more than it reached.
DesfechoCFe le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace teste_fim_a_fim
