#pragma once

#include <QString>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// Activation of a new device with the tax authority: the code typed twice, the taxpayer's CNPJ and
// the state. Taxpayer and state are stored before the user confirms; the device's answer is one
// message.
namespace ativacao {

struct Entrada {
    QString codigo;           // as typed
    QString confirmacao;      // the code typed again
    QString cnpj;             // the taxpayer's 14 digits
    int uf = -1;              // the place in the state list (TabelaUF), -1 for none
    int tipoCertificado = 0;  // 0 AC-SEFAZ, 1 ICP-Brasil, 2 its renewal
};

enum class Campo {
    Codigo,
    Confirmacao,
    Codigos,  // both: the code first
    Cnpj,
    Uf,
};

// The checks in their order: the code's length, the confirmation's length, the two equal, the
// CNPJ, a state chosen.
std::optional<Recusa<Campo>> valida(const Entrada& entrada);

// The parameters the activation stores, checks passed: the CNPJ, and the state's place in the list
// (not its abbreviation nor its IBGE code).
struct Parametros {
    QString cnpjContribuinte;
    QString uf;
};
Parametros parametros(const Entrada& entrada);

// The warning the user confirms before the call: it may take minutes.
QString aviso();

// The request, checks passed: the certificate type as sub-command (1, 2, 3), the trimmed code, the
// CNPJ and the state's IBGE code.
DeviceRequest pedido(const Entrada& entrada);
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);

// The IBGE code of the state at a place of the state list; nothing outside the list.
std::optional<int> codigoUf(int indice);

}  // namespace ativacao

// What the activation shows for a response: the fixed success text for 04000, the access mode's
// communication-failure text when the device is busy or did not answer, else the device's own
// message; nothing for a response that ends before its message.
std::optional<QString> mensagemAtivacao(const Resposta& resposta, const QString& msgFalhaComunicacao);
