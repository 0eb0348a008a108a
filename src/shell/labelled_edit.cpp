/*
 * A line edit with its caption above it, both inside a container that the edit makes for itself
 * under the given parent. The container is named after the edit with "Box", and setVisible passes
 * each change on to it.
 */
#include "shell/labelled_edit.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/codigo_ativacao.h"

LabelledEdit::LabelledEdit(const QString& objectName, const QString& caption, QWidget* parent)
    : QLineEdit(new QWidget(parent)) {
    setObjectName(objectName);
    QWidget* container = parentWidget();
    container->setObjectName(objectName + QStringLiteral("Box"));
    m_label = new QLabel(caption, container);
    m_label->setBuddy(this);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(this);
}

// A code field: masked, and capped at kCodigoMaximo characters like the code dialog's field.
LabelledEdit* LabelledEdit::codigo(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* edit = new LabelledEdit(objectName, caption, parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kCodigoMaximo);
    return edit;
}

void LabelledEdit::setVisible(bool visible) {
    QLineEdit::setVisible(visible);
    if (box()) box()->setVisible(visible);
}
