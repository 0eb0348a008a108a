#include "shell/screen_fit.h"

#include <QScreen>
#include <QWidget>

namespace {

// The frame is only known once the window is on the screen: room for the title bar and borders of
// the usual desktops.
constexpr QMargins kFrameAllowance(8, 40, 8, 8);

}  // namespace

void showOnScreen(QWidget& window) {
    const QRect available = window.screen()->availableGeometry();
    const QSize needed = window.size().grownBy(kFrameAllowance);
    if (needed.width() <= available.width() && needed.height() <= available.height())
        window.show();
    else
        window.showMaximized();
}

QSize boundedToScreen(const QWidget& window, QSize size) {
    const QScreen* screen = window.screen();
    return screen ? size.boundedTo(screen->availableGeometry().size()) : size;
}
