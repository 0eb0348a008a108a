#pragma once

#include "device/device_request.h"

class PageHost;
class QLineEdit;

// The road of the operations that take the activation code from one edit of their page and report
// "code: message" whatever the result (block, unblock, software update). A code shorter than 8
// characters is refused and the edit emptied; a refused access check keeps the code for another
// try; after a call the edit is emptied, whatever the device answered. The code is sent trimmed.
void executaComCodigo(PageHost& host, QLineEdit* edit, DeviceRequest (*pedido)(const QString& codigo));
