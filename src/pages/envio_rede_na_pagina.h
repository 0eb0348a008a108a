#pragma once

#include <functional>

#include "device/device_request.h"
#include "operations/envio_rede.h"

class PageHost;
class QLineEdit;

// A network configuration sent from its page, once the values are stored: writes the operation's
// files in the program's folder and reads them back (envio_rede::gravaArquivos), and sends the
// request built from those texts with the code as typed. A file that cannot be written or read back
// shows its message and nothing is sent. Then the common call sequence, with the access check only
// now and the status line last, and the device's answer shown. The code edit is emptied once the
// device was called.
using PedidoDosTextos = std::function<DeviceRequest(const envio_rede::Textos& textos)>;
void enviaConfRede(PageHost& host, QLineEdit* codigo, const QList<envio_rede::Arquivo>& arquivos,
                   const PedidoDosTextos& pedido);
