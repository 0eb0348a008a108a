#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "window_fixture.h"

// The emulated device for the window's tests. MFE_EMULADOR_DB must name a test-local database first.

// Installs the emulator's driver library in the program's folder as a real driver is installed:
// the versioned file behind the libmfe.so link.
inline bool installEmulatorLibrary(const WindowFixture& fx) {
    return QFile::copy(QStringLiteral(EMULATOR_LIBRARY), fx.path(QStringLiteral("libmfe.so.01.05.00"))) &&
           QFile::link(QStringLiteral("libmfe.so.01.05.00"), fx.path(QStringLiteral("libmfe.so")));
}

// Starts the emulated Integrador service on root and waits until its folders exist.
inline bool startIntegradorEmulador(
    QProcess& service, const QString& root,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    service.setProcessEnvironment(env);
    service.setProgram(QStringLiteral(INTEGRADOR_EMULADOR));
    service.setArguments({QStringLiteral("--dir"), root});
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start();
    if (!service.waitForStarted()) return false;
    return QTest::qWaitFor([&] { return QDir(root).exists(QStringLiteral("Input")); }, 10000);
}

// The settings file of a window that reaches the device through the service on root.
inline QByteArray integradorSettings(const QString& root) {
    return "[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[INTEGRADOR]\r\nDIRETORIO=" + root.toUtf8() + "\r\n";
}
