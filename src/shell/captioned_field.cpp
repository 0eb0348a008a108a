/*
 * Puts a caption label above a field in a box with no margins, moving the field into that box.
 */
#include "shell/captioned_field.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* comLegenda(const QString& caption, QWidget* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    // The box is named after the field with "Box" appended, but only when the field has a name.
    if (!field->objectName().isEmpty()) box->setObjectName(field->objectName() + QStringLiteral("Box"));
    auto* label = new QLabel(caption, box);
    label->setBuddy(field);
    field->setParent(box);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label);
    layout->addWidget(field);
    return box;
}
