/*
 * Checks DriverLibrary against the test driver libraries built at TEST_DRIVER_PATH and
 * TEST_DRIVER_PARTIAL_PATH. Each test loads a library, then either calls through it and compares
 * the echoed text or uses TestDriverControl on the same path to script answers, add a delay or
 * hold a call inside the library. Calls give a bare text, while answer() also gives the failure
 * kind in falha. Other tests cover the load outcomes: missing files, files that are not libraries,
 * reloads that map a fresh copy, unloads, and loads refused while a call is running.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

#include "device/driver_library.h"
#include "support/loaded_library.h"

using F = MfeFunction;
// These declarations let QTest columns and QFETCH carry the program's own types.
Q_DECLARE_METATYPE(MfeFunction)
Q_DECLARE_METATYPE(QList<MfeArg>)
Q_DECLARE_METATYPE(FalhaChamada)

class TestDriverLibrary : public QObject {
    Q_OBJECT
private slots:
    // The test calls with session 4242, so each expected text is "4242|00000|" plus the function
    // name plus its echoed arguments.
    void passesEveryArgumentInItsPlace_data() {
        QTest::addColumn<MfeFunction>("function");
        QTest::addColumn<QList<MfeArg>>("args");
        QTest::addColumn<QByteArray>("expected");
        // Split into two literals because a hex escape runs on over hex digits: "\xF3digo" would
        // swallow the "d" into the escape.
        const QByteArray cod =
            "c\xF3"
            "digo";  // Windows-1252 bytes reach the library unchanged
        // The row name is also the exported function name that the driver echoes back.
        auto row = [&](const char* name, F f, QList<MfeArg> args, const QByteArray& tail) {
            QTest::newRow(name) << f << args << QByteArray("4242|00000|") + name + tail;
        };
        // AtivarSAT takes an integer, two texts and another integer, so a mixed-up argument order
        // would show in the echo.
        row("AtivarSAT", F::AtivarSAT, {1, cod, QByteArray("12345678000195"), 23},
            "|1|" + cod + "|12345678000195|23");
        row("ComunicarCertificadoICPBRASIL", F::ComunicarCertificadoICPBRASIL, {cod, QByteArray("cert")},
            "|" + cod + "|cert");
        row("EnviarDadosVenda", F::EnviarDadosVenda, {cod, QByteArray("<CFe/>")}, "|" + cod + "|<CFe/>");
        row("CancelarUltimaVenda", F::CancelarUltimaVenda, {cod, QByteArray("CFe1"), QByteArray("<x/>")},
            "|" + cod + "|CFe1|<x/>");
        // ConsultarSAT answers with its call count instead of an echo; each row loads the library
        // anew, so the count is 1.
        QTest::newRow("ConsultarSAT")
            << F::ConsultarSAT << QList<MfeArg>{} << QByteArray("4242|08000|Chamada 1 desde a carga||");
        row("TesteFimAFim", F::TesteFimAFim, {cod, QByteArray("<v/>")}, "|" + cod + "|<v/>");
        row("ConsultarStatusOperacional", F::ConsultarStatusOperacional, {cod}, "|" + cod);
        row("ConsultarNumeroSessao", F::ConsultarNumeroSessao, {cod, 123456}, "|" + cod + "|123456");
        row("AssociarAssinatura", F::AssociarAssinatura, {cod, QByteArray("1122"), QByteArray("sig")},
            "|" + cod + "|1122|sig");
        row("AtualizarSoftwareSAT", F::AtualizarSoftwareSAT, {cod}, "|" + cod);
        row("ExtrairLogs", F::ExtrairLogs, {cod}, "|" + cod);
        row("BloquearSAT", F::BloquearSAT, {cod}, "|" + cod);
        row("DesbloquearSAT", F::DesbloquearSAT, {cod}, "|" + cod);
        row("TrocarCodigoDeAtivacao", F::TrocarCodigoDeAtivacao,
            {cod, 2, QByteArray("novo1234"), QByteArray("novo1234")}, "|" + cod + "|2|novo1234|novo1234");
        row("ConfigurarInterfaceDeRede", F::ConfigurarInterfaceDeRede, {cod, QByteArray("<config/>")},
            "|" + cod + "|<config/>");
        row("ConfigurarInterfaceDeRedeMFE", F::ConfigurarInterfaceDeRedeMFE, {cod, QByteArray("<c/>")},
            "|" + cod + "|<c/>");
        // The full driver exports this function, unlike the partial build tested below.
        row("ConsultarStatusOperacionalMFE", F::ConsultarStatusOperacionalMFE, {cod}, "|" + cod);
        // A missing argument goes as an empty text or 0, never as garbage.
        row("ConsultarNumeroSessao", F::ConsultarNumeroSessao, {cod}, "|" + cod + "|0");
    }
    void passesEveryArgumentInItsPlace() {
        QFETCH(MfeFunction, function);
        QFETCH(QList<MfeArg>, args);
        QFETCH(QByteArray, expected);
        // A fresh DriverLibrary per row keeps rows from sharing a loaded library or its call
        // count.
        DriverLibrary lib;
        QCOMPARE(lib.load(QStringLiteral(TEST_DRIVER_PATH)), DriverLibrary::LoadOutcome::Loaded);
        QCOMPARE(lib.call(function, 4242, args), expected);
    }

    void missingExportAnswersWithATextThatNamesIt() {
        DriverLibrary lib;
        // This build lacks ConsultarStatusOperacionalMFE, while every other function is present.
        QCOMPARE(lib.load(QStringLiteral(TEST_DRIVER_PARTIAL_PATH)), DriverLibrary::LoadOutcome::Loaded);
        QVERIFY(!lib.isBound(F::ConsultarStatusOperacionalMFE));
        QVERIFY(lib.isBound(F::ConsultarSAT));
        const QByteArray text = lib.call(F::ConsultarStatusOperacionalMFE, 1, {QByteArray("12345678")});
        QVERIFY(text.contains("ConsultarStatusOperacionalMFE"));
        // Without a '|', the text cannot be split into the fields of a device answer.
        QVERIFY(!text.contains('|'));
        // The library lacks the function: told apart from an unreadable answer.
        const DeviceAnswer a = lib.answer(F::ConsultarStatusOperacionalMFE, 1, {QByteArray("12345678")});
        QCOMPARE(a.texto, text);
        QCOMPARE(a.falha, FalhaChamada::SemBiblioteca);
    }

    // The function table also holds functions only the emulated device offers; the program binds
    // none of them, even from a library that exports them.
    void functionBeyondTheProgramsIsNeverBound() {
        DriverLibrary lib;
        QCOMPARE(lib.load(QStringLiteral(TEST_DRIVER_PATH)), DriverLibrary::LoadOutcome::Loaded);
        // The full driver does export ConsultarUltimaSessaoFiscal, so being unbound comes from the
        // program's own list and not from the library.
        QVERIFY(!lib.isBound(F::ConsultarUltimaSessaoFiscal));
        const QByteArray text = lib.call(F::ConsultarUltimaSessaoFiscal, 1, {QByteArray("12345678")});
        QVERIFY(text.contains("ConsultarUltimaSessaoFiscal"));
        QVERIFY(!text.contains('|'));
    }

    void missingAndUnloadableFiles() {
        QTemporaryDir dir;
        DriverLibrary lib;
        // The file name "libmfe.so" is the same on every platform; only whether the file exists
        // and what it holds matter here.
        QCOMPARE(lib.load(dir.filePath(QStringLiteral("libmfe.so"))),
                 DriverLibrary::LoadOutcome::FileMissing);
        QFile garbage(dir.filePath(QStringLiteral("libmfe.so")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a library");
        garbage.close();
        // A file that exists but is not a library gives LoadFailed, which is told apart from
        // FileMissing.
        QCOMPARE(lib.load(garbage.fileName()), DriverLibrary::LoadOutcome::LoadFailed);
        QVERIFY(!lib.isLoaded());
        QVERIFY(!lib.isBound(F::ConsultarSAT));
        // With nothing loaded, a call still gives a text, with no field separator, and its failure
        // kind is SemBiblioteca.
        QVERIFY(!lib.call(F::ConsultarSAT, 1, {}).contains('|'));
        QCOMPARE(lib.answer(F::ConsultarSAT, 1, {}).falha, FalhaChamada::SemBiblioteca);
    }

    void scriptedResponse() {
        DriverLibrary lib;
        QCOMPARE(lib.load(QStringLiteral(TEST_DRIVER_PATH)), DriverLibrary::LoadOutcome::Loaded);
        // Scripts the library that lib has loaded, so the next call through lib returns the
        // scripted text.
        TestDriverControl driver(QStringLiteral(TEST_DRIVER_PATH));
        driver.respond("1|08000|SAT em opera\xC3\xA7\xC3\xA3o||");
        QCOMPARE(lib.call(F::ConsultarSAT, 1, {}), QByteArray("1|08000|SAT em opera\xC3\xA7\xC3\xA3o||"));
        driver.respond(nullptr);
        // The count is 2 because the scripted call was counted too; clearing the script brings
        // back the driver's own answer.
        QCOMPARE(lib.call(F::ConsultarSAT, 7, {}), QByteArray("7|08000|Chamada 2 desde a carga||"));
    }

    // The kind of each answer the library gives: an answer, busy, nothing, something unreadable.
    void failureKindOfTheAnswer_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<FalhaChamada>("falha");
        // A device answer counts as no failure even when it refuses, as with code 10001 in the
        // next row. Only a code ending in 098 is busy, an empty text is SemResposta, and a text
        // without a numeric code field is Ilegivel.
        QTest::newRow("answer") << QByteArray("1|08000|SAT em operacao||") << FalhaChamada::Nenhuma;
        QTest::newRow("refusal") << QByteArray("1|10001|Codigo de ativacao invalido||")
                                 << FalhaChamada::Nenhuma;
        QTest::newRow("busy") << QByteArray("1|08098|SAT em processamento. Tente novamente.||")
                              << FalhaChamada::Ocupado;
        QTest::newRow("nothing") << QByteArray("") << FalhaChamada::SemResposta;
        QTest::newRow("no separators") << QByteArray("resposta sem separadores") << FalhaChamada::Ilegivel;
        QTest::newRow("no code") << QByteArray("1|ok|x") << FalhaChamada::Ilegivel;
    }
    void failureKindOfTheAnswer() {
        QFETCH(QByteArray, resposta);
        DriverLibrary lib;
        QCOMPARE(lib.load(QStringLiteral(TEST_DRIVER_PATH)), DriverLibrary::LoadOutcome::Loaded);
        TestDriverControl driver(QStringLiteral(TEST_DRIVER_PATH));
        driver.respond(resposta.constData());
        const DeviceAnswer a = lib.answer(F::ConsultarSAT, 1, {});
        // The text comes back unchanged whatever failure kind is assigned.
        QCOMPARE(a.texto, resposta);
        QTEST(a.falha, "falha");
    }

    // Every load maps the library afresh, after the earlier one is gone: its own data starts over,
    // and an unload leaves nothing of it in the process.
    void everyLoadStartsAfresh() {
        const QString path = QStringLiteral(TEST_DRIVER_PATH);
        // isLibraryMapped gives an empty optional where the process's memory map cannot be read;
        // the test then skips.
        if (!isLibraryMapped(path)) QSKIP("this system shows no map of the process's memory");
        QVERIFY(!*isLibraryMapped(path));
        DriverLibrary lib;
        QCOMPARE(lib.load(path), DriverLibrary::LoadOutcome::Loaded);
        QVERIFY(*isLibraryMapped(path));
        lib.call(F::ConsultarSAT, 1, {});
        QCOMPARE(lib.call(F::ConsultarSAT, 2, {}), QByteArray("2|08000|Chamada 2 desde a carga||"));

        // Loading over a loaded library: the count restarts at 1, so the earlier mapping was
        // closed first. Had it stayed open, its data would be reused and the count would read 3.
        QCOMPARE(lib.load(path), DriverLibrary::LoadOutcome::Loaded);
        QCOMPARE(lib.call(F::ConsultarSAT, 3, {}), QByteArray("3|08000|Chamada 1 desde a carga||"));

        QVERIFY(lib.unload());
        QVERIFY(!lib.isLoaded());
        QVERIFY(!*isLibraryMapped(path));
        // After unload, a call gives a text with no field separator.
        QVERIFY(!lib.call(F::ConsultarSAT, 4, {}).contains('|'));

        QCOMPARE(lib.load(path), DriverLibrary::LoadOutcome::Loaded);
        QCOMPARE(lib.call(F::ConsultarSAT, 5, {}), QByteArray("5|08000|Chamada 1 desde a carga||"));
    }

    // A failed load leaves no earlier load behind.
    void aFailedLoadFreesTheEarlierOne() {
        const QString path = QStringLiteral(TEST_DRIVER_PATH);
        if (!isLibraryMapped(path)) QSKIP("this system shows no map of the process's memory");
        QTemporaryDir dir;
        QFile garbage(dir.filePath(QStringLiteral("libmfe.so")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a library");
        garbage.close();
        DriverLibrary lib;
        QCOMPARE(lib.load(path), DriverLibrary::LoadOutcome::Loaded);
        // The garbage load fails after the good library has already been released, so nothing of
        // it stays mapped.
        QCOMPARE(lib.load(garbage.fileName()), DriverLibrary::LoadOutcome::LoadFailed);
        QVERIFY(!*isLibraryMapped(path));
        QVERIFY(!lib.isBound(F::ConsultarSAT));
    }

    // A load or unload asked for while a call runs inside the library is refused: the call returns
    // from the library it entered, and the library stays as it was.
    void noLoadUnderARunningCall() {
        const QString path = QStringLiteral(TEST_DRIVER_PATH);
        DriverLibrary lib;
        QCOMPARE(lib.load(path), DriverLibrary::LoadOutcome::Loaded);
        TestDriverControl driver(path);
        // While held, the driver's call waits inside the library and reports that through
        // inside().
        driver.hold(true);
        QByteArray answer;
        std::thread caller([&] { answer = lib.call(F::ConsultarSAT, 1, {}); });
        // Polls until the caller thread is surely inside the library before trying to load or
        // unload.
        QTRY_VERIFY(driver.inside());
        QCOMPARE(lib.load(path), DriverLibrary::LoadOutcome::CallRunning);
        QVERIFY(!lib.unload());
        QVERIFY(lib.isLoaded());
        driver.hold(false);
        caller.join();
        // The held call finishes in the library it entered, with count 1; the next call reads 2,
        // so no reload took place.
        QCOMPARE(answer, QByteArray("1|08000|Chamada 1 desde a carga||"));
        QCOMPARE(lib.call(F::ConsultarSAT, 2, {}), QByteArray("2|08000|Chamada 2 desde a carga||"));
    }
};

// The tests need an event loop but no GUI.
QTEST_GUILESS_MAIN(TestDriverLibrary)
#include "test_driver_library.moc"
