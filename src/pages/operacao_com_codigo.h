#pragma once

#include "operations/operacao_com_codigo.h"

class PageHost;
class QLineEdit;

// Runs an operation that takes the activation code from one edit of its page (block, unblock,
// software update): a refused code is shown and the edit emptied; a refused access check keeps the
// code for another try; after a call the edit is emptied, whatever the device answered.
void executaComCodigo(PageHost& host, QLineEdit* edit, operacao_com_codigo::Operacao operacao);
