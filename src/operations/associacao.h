#pragma once

#include <QString>
#include <optional>

#include "core/assinatura_arquivo.h"
#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// Association of an activated device with the taxpayer's commercial application: the code, both
// CNPJs and the application's signature, typed or read from a file. The signature and the software
// house are stored before the call; the device's answer is one message, whatever its code.
namespace associacao {

enum class Forma { Texto, Arquivo };

struct Entrada {
    QString codigo;             // as typed
    QString cnpjContribuinte;   // 14 digits
    QString cnpjSoftwareHouse;  // 14 digits
    Forma forma = Forma::Texto;
    QString campoAssinatura;  // the signature typed, or the path of the file that holds it
    AssinaturaLida arquivo;   // Forma::Arquivo: that file as read
};

enum class Campo { CnpjContribuinte, CnpjSoftwareHouse, Assinatura, Codigo };

// The checks in their order: the taxpayer's CNPJ, the software house's, the signature file read,
// the code's length, the signature field filled (with a file, its path; an empty file passes).
std::optional<Recusa<Campo>> valida(const Entrada& entrada);

// The signature sent and stored: the trimmed text, or the file's lines joined as they are.
QString assinatura(const Entrada& entrada);
// What is sent as cnpjValue: the software house's 14 digits, then the taxpayer's.
QString cnpjValue(const QString& cnpjSoftwareHouse, const QString& cnpjContribuinte);

// The parameters the association stores, checks passed. The taxpayer's CNPJ is not among them.
struct Parametros {
    QString assinatura;
    QString cnpjSoftwareHouse;
};
Parametros parametros(const Entrada& entrada);

DeviceRequest pedido(const Entrada& entrada);
// "code: message", with a warning other than "0000" in brackets before the message, whatever the
// code (the busy code too: the device's own text says it).
Desfecho le(const Resposta& resposta, const QString& msgFalhaComunicacao);

}  // namespace associacao
