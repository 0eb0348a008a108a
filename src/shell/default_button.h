#pragma once

class QPushButton;
class QWidget;

// Makes button the page's default button: Enter or Return anywhere on the page presses it while
// it is visible and enabled.
void tornaBotaoPadrao(QWidget* page, QPushButton* button);
