#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "pages/page_table.h"
#include "shell/fativacao.h"
#include "support/loaded_library.h"
#include "support/recording_device.h"
#include "support/scripted_prompter.h"

// A program folder of its own for each test, with the main window started in it. At its end the
// test fails on any prompt the script did not expect, any answer it left unused, and any device
// call or device answer left over, unless the test opted out with allowLeftovers().
struct WindowFixture {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::shared_ptr<RecordingDevice> device;  // set by useRecordingDevice()
    DeviceChoice devices;                     // empty: the driver library and the Integrador folders
    std::unique_ptr<TFAtivacao> window;
    QString pageRoomPath;  // set: the window keeps the pages' room there and builds pages when opened
    QList<PageRow> paginas = tabelaDePaginas();  // the pages and their left-column buttons
    bool checkLeftovers = true;

    ~WindowFixture() {
        window.reset();
        if (!checkLeftovers || QTest::currentTestFailed()) return;
        QStringList problems = prompter.problems();
        if (device) problems << device->problems();
        if (!problems.isEmpty())
            QTest::qFail(qPrintable(problems.join(QLatin1Char('\n'))), __FILE__, __LINE__);
    }
    void allowLeftovers() { checkLeftovers = false; }

    // Every device call of the window goes to a recording device (the access check still applies).
    RecordingDevice& useRecordingDevice() {
        device = std::make_shared<RecordingDevice>();
        return *device;
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString programFile() const { return path(QStringLiteral("mfe-kodra")); }
    QString iniFile() const { return path(QStringLiteral("mfe-kodra.ini")); }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The stand-in driver library as the program's libmfe.so.
    void installTestDriver(const QString& asName = QStringLiteral("libmfe.so")) const {
        QFile::remove(path(asName));
        QVERIFY(QFile::copy(QStringLiteral(TEST_DRIVER_PATH), path(asName)));
    }
    void settings(const QByteArray& content) const { writeFile(QStringLiteral("mfe-kodra.ini"), content); }

    TFAtivacao& start(const QStringList& arguments = {}) {
        const QString program = programFile();
        StartOptions options{program,
                             arguments,
                             &prompter,
                             [program](const QString& file) -> std::optional<TEXEVersionData> {
                                 if (file == program) {
                                     TEXEVersionData v;
                                     v.FileVersion = QStringLiteral("2.0.0.0");
                                     return v;
                                 }
                                 return GetEXEVersionData(file);
                             },
                             device,
                             paginas,
                             devices,
                             pageRoomPath};
        window = std::make_unique<TFAtivacao>(options);
        return *window;
    }
};
