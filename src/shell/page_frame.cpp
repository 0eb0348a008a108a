#include "shell/page_frame.h"

#include <QVBoxLayout>

QLabel* makeTitleBar(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* bar = new QLabel(caption, parent);
    bar->setObjectName(objectName);
    bar->setAlignment(Qt::AlignCenter);
    bar->setMinimumHeight(34);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("QLabel#%1 { background: #808080; color: white; font-family: Tahoma; "
                                      "font-weight: bold; font-size: 16px; }")
                           .arg(objectName));
    return bar;
}

PageFrame::PageFrame(const QString& objectName, const QString& titleObjectName, const QString& title,
                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_title = makeTitleBar(titleObjectName, title, this);
    layout->addWidget(m_title);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(12, 6, 12, 6);
    layout->addLayout(m_body, 1);
}
