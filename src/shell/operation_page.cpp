#include "shell/operation_page.h"

#include "shell/page_host.h"

OperationPage::OperationPage(PageHost& host, const QString& objectName, const QString& titleObjectName,
                             const QString& title, QWidget* parent)
    : PageFrame(objectName, titleObjectName, title, parent), m_host(host) {}

void OperationPage::botaoEsquerdo(const QString&) {
    m_host.showPage(m_indice);
}
