// The baseline of the start-up benchmark: a bare Qt window with one button.
#include <QApplication>
#include <QPushButton>

#include "startup_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("Sair"));
    button.show();
    quitAfterFirstPaint(app);
    return app.exec();
}
