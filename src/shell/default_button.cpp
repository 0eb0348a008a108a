/*
 * Makes a button the page's default and binds both Return and Enter on the page to press it.
 */
#include "shell/default_button.h"

#include <QPushButton>
#include <QShortcut>

void tornaBotaoPadrao(QWidget* page, QPushButton* button) {
    button->setDefault(true);
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), page);
        // With this context the keys act only while the focus is inside the page.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled() && button->isVisible()) button->click();
        });
    }
}
