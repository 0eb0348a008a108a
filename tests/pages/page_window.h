#pragma once

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QWidget>

#include "support/window_fixture.h"

// The main window in DLL mode, shown and active, with every device call going to a recording
// device. Extra command-line arguments start it without an access mode.
struct PageWindow {
    WindowFixture fx;
    RecordingDevice* device = nullptr;
    TFAtivacao* w = nullptr;

    explicit PageWindow(const QStringList& arguments = {}) {
        fx.installTestDriver();
        fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        device = &fx.useRecordingDevice();
        w = &fx.start(arguments);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w)) qWarning("window not active: focus checks may fail");
    }

    QString focused() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // What the program has written beside itself and shown, where a code must never appear.
    QByteArray everythingKept() const {
        return fx.readFile(QStringLiteral("Parametros.xml")) + fx.readFile(QStringLiteral("mfe-kodra.ini")) +
               w->StatusPanel0->text().toUtf8();
    }
};
