#pragma once

#include "shell/page_frame.h"

class QComboBox;
class TFAtivacao;

// Activation of a new device with the tax authority.
class PaginaAtivacao : public PageFrame {
    Q_OBJECT
public:
    PaginaAtivacao(TFAtivacao& window, QWidget* parent = nullptr);

    QComboBox* cbo;  // the state list, in the order of TabelaUF

private:
    TFAtivacao& m_window;
};
