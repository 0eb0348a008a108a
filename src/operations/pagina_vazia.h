#pragma once

#include "shell/operation_page.h"

// A page whose operation has no controls yet: its title bar alone.
class PaginaVazia : public OperationPage {
    Q_OBJECT
public:
    using OperationPage::OperationPage;
};
