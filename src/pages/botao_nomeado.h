#pragma once

#include <QPushButton>

// A push button with its object name and caption, the way the pages create theirs.
inline QPushButton* botaoNomeado(QWidget* parent, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    return b;
}
