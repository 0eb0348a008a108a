#pragma once

#include "shell/page_frame.h"

class QLineEdit;
class TFAtivacao;

// Network configuration of a single interface.
class PaginaConfRede : public PageFrame {
    Q_OBJECT
public:
    PaginaConfRede(TFAtivacao& window, QWidget* parent = nullptr);

    QLineEdit* Edtproxy_senha;

private:
    TFAtivacao& m_window;
};
