#pragma once

#include "shell/operation_page.h"

class QLineEdit;

// Network configuration of a single interface.
class PaginaConfRede : public OperationPage {
    Q_OBJECT
public:
    PaginaConfRede(PageHost& host, QWidget* parent = nullptr);

    QLineEdit* Edtproxy_senha;
};
