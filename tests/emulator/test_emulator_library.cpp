// The driver library loaded through the program's own loader, as a maker's library would be.

#include <QLibrary>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <thread>

#include "core/ansi_codec.h"
#include "core/platform.h"
#include "core/response_fields.h"
#include "device/driver_library.h"
#include "emulator_fixture.h"

using namespace emu_test;

namespace {

// Loads the emulated driver library from the build folder and checks it from the program's side.
// The checks cover binding through DriverLibrary, the exported symbol list, the version label, and
// answers read field by field through CamposRetorno. Before each test slot, init points
// MFE_EMULADOR_DB at a new database file, so each test works on a device of its own. Fault modes
// are switched through MFE_EMULADOR_FALHA, which init clears. The last two tests check that
// answers and the sale counter stay separate and complete when two threads or two processes use
// the library at once.
QString libraryPath() {
    return QStringLiteral(MFE_EMULATOR_LIBRARY_DIR "/") + platform::driverLibraryFileName();
}

// Turns the shared std::string fixtures into the QByteArray arguments that DriverLibrary::call and
// MfeArg take.
QByteArray b(const std::string& s) {
    return QByteArray::fromStdString(s);
}

}  // namespace

class TestEmulatorLibrary : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Counter for the database file name; init increments it before use, so the first test gets
    // d1.sqlite, the second d2.sqlite, and no two tests share a file in m_dir.
    int m_database = 0;

private slots:
    // Every test starts from a device of its own.
    void init() {
        qputenv("MFE_EMULADOR_DB",
                QFile::encodeName(m_dir.filePath(QStringLiteral("d%1.sqlite").arg(++m_database))));
        // Clearing the fault variable here means a test that stops on a failed check before its
        // own qunsetenv cannot leave a fault mode set for the next test.
        qunsetenv("MFE_EMULADOR_FALHA");
    }

    void bindsEveryFunctionAndAnswersTheQuery() {
        DriverLibrary library;
        QCOMPARE(library.load(libraryPath()), DriverLibrary::LoadOutcome::Loaded);
        // The export name is the failure message, so a function that did not bind is named in the
        // output.
        for (const MfeFunctionInfo& info : allMfeFunctions())
            QVERIFY2(library.isBound(info.function), info.exportName);
        // Field 0 echoes session 4321 padded to six digits as "004321"; field 1 is the result
        // code.
        const CamposRetorno campos(QString::fromLatin1(library.call(MfeFunction::ConsultarSAT, 4321, {})));
        QCOMPARE(campos.at(0), QStringLiteral("004321"));
        QCOMPARE(campos.at(1), QStringLiteral("08000"));
    }

    // The library shows the device functions and nothing else of what it is built from.
    void exportsTheFunctionsOnly() {
#ifdef Q_OS_LINUX
        QProcess nm;
        nm.start(QStringLiteral("nm"),
                 {QStringLiteral("-D"), QStringLiteral("--defined-only"), libraryPath()});
        QVERIFY(nm.waitForFinished(60000));
        QCOMPARE(nm.exitCode(), 0);
        QStringList exported;
        // With --defined-only each symbol line has address, type and name. Only lines that split
        // into exactly three parts are kept, and the third part is the name, so blank lines drop
        // out.
        for (const QByteArray& line : nm.readAllStandardOutput().split('\n'))
            if (const QList<QByteArray> parts = line.simplified().split(' '); parts.size() == 3)
                exported << QString::fromLatin1(parts[2]);
        QStringList expected;
        for (const mfe_emu::FunctionInfo& info : mfe_emu::functions())
            expected << QString::fromLatin1(info.exportName);
        // Sorting both lists makes the comparison ignore output order while still counting a
        // duplicate name.
        exported.sort();
        expected.sort();
        QCOMPARE(exported, expected);
#else
        QSKIP("the symbol list is read with nm");
#endif
    }

    void versionLabelComesFromTheFileName() {
        const auto version = GetEXEVersionData(libraryPath());
        QVERIFY(version.has_value());
        QCOMPARE(version->FileVersion, QStringLiteral("01.05.00"));
    }

    void activationAssociationAndStatus() {
        DriverLibrary library;
        QCOMPARE(library.load(libraryPath()), DriverLibrary::LoadOutcome::Loaded);
        // An activation code with an accent, in the ANSI code page as the program sends it.
        const QByteArray code = ansi::fromUnicode(QStringLiteral("código-123"));
        // codeOf calls with session 77, decodes the answer from the ANSI code page, re-reads it as
        // UTF-8 as the program does, and returns field 1, the result code.
        auto codeOf = [&](MfeFunction f, const QList<MfeArg>& args) {
            return CamposRetorno(ansi::reReadAsUtf8(ansi::toUnicode(library.call(f, 77, args)))).value(1);
        };
        QCOMPARE(codeOf(MfeFunction::AtivarSAT, {1, code, b(kCnpj), kCuf}), QStringLiteral("04000"));
        // The same activation a second time must give a different code from the first, so the
        // activated state persists across calls.
        QCOMPARE(codeOf(MfeFunction::AtivarSAT, {1, code, b(kCnpj), kCuf}), QStringLiteral("04003"));
        QCOMPARE(codeOf(MfeFunction::AssociarAssinatura, {code, b(kShCnpj + kCnpj), b(kSignature)}),
                 QStringLiteral("13000"));
        // This code has no accent, so it differs from the stored one, and the expected code
        // differs from the 10000 the right code gets below.
        QCOMPARE(codeOf(MfeFunction::ConsultarStatusOperacional, {QByteArray("codigo-123")}),
                 QStringLiteral("10001"));
        // Read as Latin-1 with no re-reading, since only numeric fields are checked; field 29 must
        // be "23".
        const CamposRetorno status(
            QString::fromLatin1(library.call(MfeFunction::ConsultarStatusOperacionalMFE, 78, {code})));
        QCOMPARE(status.at(1), QStringLiteral("10000"));
        QCOMPARE(status.at(29), QStringLiteral("23"));
        // The first block succeeds and the second gets another code, so the blocked state
        // persists.
        QCOMPARE(codeOf(MfeFunction::BloquearSAT, {code}), QStringLiteral("16000"));
        QCOMPARE(codeOf(MfeFunction::BloquearSAT, {code}), QStringLiteral("16002"));
    }

    void logTextIsUtf8ForTheProgramToReRead() {
        DriverLibrary library;
        QCOMPARE(library.load(libraryPath()), DriverLibrary::LoadOutcome::Loaded);
        // Activation first, so the log has entries to extract; its answer is not checked.
        library.call(MfeFunction::AtivarSAT, 1, {1, b(kCode), b(kCnpj), kCuf});
        const CamposRetorno campos(ansi::toUnicode(library.call(MfeFunction::ExtrairLogs, 2, {b(kCode)})));
        QCOMPARE(campos.at(1), QStringLiteral("15000"));
        // Field 5 holds Base64 text, which is turned back into ANSI bytes before decoding.
        const QByteArray log = QByteArray::fromBase64(ansi::fromUnicode(campos.at(5)));
        // What the log page does: bytes to ANSI text, then the UTF-8 re-reading.
        const QString shown = ansi::reReadAsUtf8(ansi::toUnicode(log));
        // Both phrases carry accented letters, which come out right only if the log bytes are
        // UTF-8 that survive the ANSI read and the re-reading.
        QVERIFY(shown.contains(QStringLiteral("Número de série")));
        QVERIFY(shown.contains(QStringLiteral("Ativação concluída")));
    }

    // Each thread keeps its own result until its next call.
    void resultsDoNotMixAcrossThreads() {
        // The export is resolved directly, so the test itself holds the returned pointer across a
        // yield, when the other thread's call could run.
        QLibrary library(libraryPath());
        using Query = const char* (*)(std::int32_t);
        const auto consultar = reinterpret_cast<Query>(library.resolve("ConsultarSAT"));
        QVERIFY(consultar);
        std::atomic<int> mismatches{0};
        // Each thread makes 40 calls. For session 111111 the expected text is "111111|08000|SAT em
        // operacao||". The six-digit sessions need no padding, so QByteArray::number matches the
        // echoed field.
        auto work = [&](int session) {
            for (int i = 0; i < 40; ++i) {
                const char* result = consultar(session);
                std::this_thread::yield();
                if (QByteArray(result) != QByteArray::number(session) + "|08000|SAT em operacao||")
                    ++mismatches;
            }
        };
        std::thread a(work, 111111);
        std::thread c(work, 222222);
        a.join();
        c.join();
        QCOMPARE(mismatches.load(), 0);
    }

    void faultModeFromTheEnvironment() {
        DriverLibrary library;
        QCOMPARE(library.load(libraryPath()), DriverLibrary::LoadOutcome::Loaded);
        // While busy is set, the query gets the busy answer instead of the normal one and still
        // echoes "000123".
        qputenv("MFE_EMULADOR_FALHA", "ocupado,atraso=50");
        QCOMPARE(library.call(MfeFunction::ConsultarSAT, 123, {}),
                 QByteArray("000123|08098|SAT em processamento. Tente novamente.||"));
        // With mudo the call returns an empty byte array, so no answer text reaches the caller.
        qputenv("MFE_EMULADOR_FALHA", "mudo");
        QCOMPARE(library.call(MfeFunction::ConsultarSAT, 123, {}), QByteArray());
        qunsetenv("MFE_EMULADOR_FALHA");
    }

    // The program's library and the Integrador service can use one device from two processes.
    void twoProcessesLoseNoUpdate() {
        {
            // Activation and association are done once in this process, inside a block, so this
            // Emulator is gone before the workers open the same device.
            mfe_emu::Emulator setup;
            setup.call(mfe_emu::Function::AtivarSAT, 1, {1, kCode, kCnpj, kCuf});
            setup.call(mfe_emu::Function::AssociarAssinatura, 2, {kCode, kShCnpj + kCnpj, kSignature});
        }
        constexpr int kSales = 12;
        QProcess first, second;
        // Both workers get the library path, the sale count and a distinct number, 1000 or 2000,
        // and they run at the same time.
        first.start(QStringLiteral(MFE_EMULATOR_WORKER),
                    {libraryPath(), QString::number(kSales), QStringLiteral("1000")});
        second.start(QStringLiteral(MFE_EMULATOR_WORKER),
                     {libraryPath(), QString::number(kSales), QStringLiteral("2000")});
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        const QStringList lines =
            QString::fromLatin1(first.readAllStandardOutput() + second.readAllStandardOutput())
                .split(u'\n', Qt::SkipEmptyParts);
        // One line per sale, so the two workers together must print 24 lines.
        QCOMPARE(lines.size(), 2 * kSales);
        QSet<QString> numbers;
        // Every line must start with the success code and a key. The offset 6 + 3 + 31 = 40 skips
        // "06000 ", "CFe" and 31 key digits.
        for (const QString& line : lines) {
            QVERIFY2(line.startsWith(QStringLiteral("06000 CFe")), qPrintable(line));
            numbers.insert(line.mid(6 + 3 + 31, 6));  // nCFe inside the key
        }
        // 24 distinct numbers mean no number was handed out twice. The device counter at 24 means
        // no increment was lost between the two processes.
        QCOMPARE(numbers.size(), 2 * kSales);
        mfe_emu::Emulator check;
        QCOMPARE(check.state().lastCfeNumber, 2 * kSales);
    }
};

QTEST_GUILESS_MAIN(TestEmulatorLibrary)
#include "test_emulator_library.moc"
