#pragma once

#include "shell/operation_page.h"

class QComboBox;

// Activation of a new device with the tax authority.
class PaginaAtivacao : public OperationPage {
    Q_OBJECT
public:
    PaginaAtivacao(PageHost& host, QWidget* parent = nullptr);

    QComboBox* cbo;  // the state list, in the order of TabelaUF
};
