#pragma once

#include <QSize>

class QWidget;

// Shows a top-level window at its own size where its screen has room for it, title bar and borders
// included, and maximized where it has not (the 1024x600 screens of checkout terminals): the window
// manager then fits the whole window, its status line too, into the screen's free area, and the
// pages scroll where they need more room than that.
void showOnScreen(QWidget& window);

// The size bounded to the free area of the window's screen (the screen it is on, or the main one
// before it is shown): the most a window opens at. Unchanged where there is no screen.
QSize boundedToScreen(const QWidget& window, QSize size);
