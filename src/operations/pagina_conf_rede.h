#pragma once

#include "shell/page_frame.h"

class QLineEdit;

// Network configuration of a single interface.
class PaginaConfRede : public PageFrame {
    Q_OBJECT
public:
    PaginaConfRede(QWidget* parent = nullptr);

    QLineEdit* Edtproxy_senha;
};
