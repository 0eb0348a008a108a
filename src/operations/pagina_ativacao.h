#pragma once

#include "shell/page_frame.h"

class QComboBox;

// Activation of a new device with the tax authority.
class PaginaAtivacao : public PageFrame {
    Q_OBJECT
public:
    PaginaAtivacao(QWidget* parent = nullptr);

    QComboBox* cbo;  // the state list, in the order of TabelaUF
};
