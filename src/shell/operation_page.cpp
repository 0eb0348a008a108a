#include "shell/operation_page.h"

#include "shell/page_stack.h"

OperationPage::OperationPage(PageHost& host, const QString& objectName, const QString& titleObjectName,
                             const QString& title, QWidget* parent)
    : PageFrame(objectName, titleObjectName, title, parent), m_host(host) {}

void OperationPage::botaoEsquerdo(const QString&) {
    mostraPagina();
}

void OperationPage::mostraPagina() {
    // A page lives in the window's stack from the moment it is built.
    if (auto* stack = qobject_cast<PageStack*>(parentWidget())) stack->setCurrentWidget(this);
}
