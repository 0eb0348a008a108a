#pragma once

#include <QString>

class QWidget;

// A field with its caption above it, in a box of their own that a layout places; the field keeps
// its own name and the caption is its buddy.
QWidget* comLegenda(const QString& caption, QWidget* field, QWidget* parent);
