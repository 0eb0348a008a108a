/*
 * Runs one device request on the calling thread under a fresh session number, and wraps the
 * ANSI-decoded answer, the session and the call failure in a Resposta.
 */
#include "operations/direct_call.h"

#include "core/ansi_codec.h"
#include "core/process_random.h"
#include "device/call_journal.h"
#include "device/device_access.h"

Resposta callDirect(DeviceAccess& device, const DeviceRequest& request) {
    const QString numSessao = geranumsessao();
    FalhaChamada falha = FalhaChamada::Nenhuma;
    const QByteArray response =
        journaledCall(device, request.function, numSessao.toInt(), request.args, &falha);
    return Resposta(ansi::toUnicode(response), numSessao, falha);
}
