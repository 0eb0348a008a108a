#pragma once

#include <QString>
#include <concepts>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/desfecho.h"
#include "operations/recusa.h"

// The contract of an operation, as a window, the command line and the report use it:
//   Entrada                                     the values it takes, as typed
//   Campo                                       the fields a refusal can name
//   valida(const Entrada&)                      the checks, in their order: the first refusal
//   pedido(const Entrada&)                      the typed request
//   le(const Resposta&, const QString& falha)   its Desfecho (or one derived from it); falha is what
//                                               the access mode says when the device is busy
// segueContrato compiles only for functions of exactly these forms (operacoes.cpp lists them all).
template <typename Lido>
concept DesfechoDeOperacao = std::derived_from<Lido, Desfecho>;

template <typename Entrada, typename Campo, DesfechoDeOperacao Lido>
constexpr bool segueContrato(std::optional<Recusa<Campo>> (*)(const Entrada&),
                             DeviceRequest (*)(const Entrada&), Lido (*)(const Resposta&, const QString&)) {
    return true;
}
