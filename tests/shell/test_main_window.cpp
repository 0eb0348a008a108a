/*
 * Checks the main window as the fixture starts it: the frame of pages and buttons, how the command
 * line or the saved settings choose the access mode, and how the window behaves when the library,
 * settings or parameters files are missing, unloadable, pipes or folders. Each test builds its own
 * WindowFixture. It may install a test driver or write the settings file before start(), then
 * reads controls by object name and inspects the prompter's record of boxes and messages. The
 * constants below hold the exact caption, suffixes and failure messages the window is expected to
 * produce, so any change of wording in the program must be matched here.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "core/platform.h"
#include "pages/code_prompt.h"
#include "pages/pagina_ativacao.h"
#include "pages/pagina_kodra.h"
#include "pages/pagina_teste.h"
#include "shell/arquivos_usuario.h"
#include "shell/radio_group.h"
#include "support/controls.h"
#include "support/special_files.h"
#include "support/window_fixture.h"

namespace {

// The bare window title. A restored or chosen mode appends kDllSuffix or kIntegradorSuffix, but
// DLL mode whose library is absent keeps the title bare.
const QString kCaption = QStringLiteral("MFE - KODRA Ativação (64 bits) - Versão: 2.0.0.0");
// Expected while no mode is selected, as on a first run. It is also the last message after any
// command-line start once CheckAcesso refuses.
const QString kNoMode =
    QStringLiteral("Falha na comunicação. \n\rO modo de acesso ainda não foi selecionado.");
// The DLL failure message names libmfe.so, the library the window looks for in DLL mode.
const QString kDllFailure = QStringLiteral(
    "Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.05.xx está instalado e \n\rse a DLL "
    "\"libmfe.so\" está "
    "presente no diretório do aplicativo.");
// The Integrador failure message, expected whenever calls go through the Integrador and fail. That
// includes a busy device in an administrator start.
const QString kIntegradorFailure = QStringLiteral(
    "Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.04.xx está instalado e \n\rse o "
    "Integrador está em execução.");
const QString kDllSuffix = QStringLiteral("  --  Acesso pela DLL: libmfe.so  --  ");
const QString kIntegradorSuffix = QStringLiteral("  --  Acesso pelo Integrador  --  ");

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // "/x" is a command-line start that matches no switch, so no mode is read from settings. The
    // commandLine rows show that such a start shows no information box.
    void frameHasEveryButtonInOrderAndElevenPages() {
        WindowFixture fx;
        TFAtivacao& w = fx.start({QStringLiteral("/x")});
        QCOMPARE(w.windowTitle(), kCaption);
        // Eleven pages with index 0 current; the list below fixes each page's object name at its
        // index.
        QCOMPARE(control<QStackedWidget>(w, "PageControl")->count(), 11);
        QCOMPARE(control<QStackedWidget>(w, "PageControl")->currentIndex(), 0);
        const char* pages[] = {"TabKodra",  "TabCodAtiva", "TabAtivar",    "TabAssocAss",
                               "TabBloq",   "TabTeste",    "TabConfRede",  "TabConfRedeMFE",
                               "TabStatus", "TabLog",      "TabAtualizaSW"};
        for (int i = 0; i < 11; ++i)
            QCOMPARE(control<QStackedWidget>(w, "PageControl")->widget(i)->objectName(),
                     QLatin1String(pages[i]));
        QStringList order;
        // Only direct children of Panel1 are taken, so the radio group and the picture are absent.
        // The list holds push buttons alone, in Panel1's child order.
        for (QPushButton* b :
             control<QWidget>(w, "Panel1")->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            order << b->objectName();
        QCOMPARE(order, (QStringList{"BtnPrincipal", "BtnConfRede", "BtnConfRedeMFE", "BtnAtivacao",
                                     "BtnAssocAssin", "BtnTestefimafim", "BitBtnStatus", "BitBtnStatusMFE",
                                     "BitLogs", "BtnCodAtivacao", "BtnBloquearSAT", "BitAtualizaSW",
                                     "BitSuperLog", "BtnSair"}));
        // The combo box starts with 27 items and nothing selected; item 5 must read "CE".
        QCOMPARE(w.pagina<PaginaAtivacao>()->cbo->count(), 27);
        QCOMPARE(w.pagina<PaginaAtivacao>()->cbo->itemText(5), QStringLiteral("CE"));
        QCOMPARE(w.pagina<PaginaAtivacao>()->cbo->currentIndex(), -1);
        QCOMPARE(w.pagina<PaginaKodra>()->lblEmpresa->text(), QStringLiteral("Kodra Informática"));
        // The session number every page shows, before any call.
        QCOMPARE(w.numSessao(), QStringLiteral("000000"));
        // findChild searches at any depth, so these panels only need to exist somewhere under the
        // window.
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("Panel7")));
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("Panel4")));
        control<QPushButton>(w, "BtnAtivacao")->click();
        // After the click, the stack must show the page whose class is PaginaAtivacao, at the
        // index indiceDaPagina gives for it.
        QCOMPARE(control<QStackedWidget>(w, "PageControl")->currentIndex(), indiceDaPagina<PaginaAtivacao>());
        QVERIFY(fx.prompter.problems().isEmpty());
    }

    // After a command-line start the failure message is the one of the way the calls take: the
    // library named on the command line when it loaded, the Integrador otherwise.
    void commandLine_data() {
        // Each row gives the arguments, whether the administrator layout is expected, the library
        // name expected to be loaded, and the failure message of the way calls then take.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("dllCarregada");
        QTest::addColumn<QString>("failure");
        const QString integrador = kIntegradorFailure;
        // /ADMIN is matched without regard to case but must be the whole argument, since "/ADMINX"
        // is not taken. Only the first argument counts, so "/x" before "/ADMIN" turns it off.
        QTest::newRow("admin") << QStringList{"/ADMIN"} << true << QString() << integrador;
        QTest::newRow("admin lower case") << QStringList{"/admin"} << true << QString() << integrador;
        QTest::newRow("admin with more") << QStringList{"/ADMINX"} << false << QString() << integrador;
        QTest::newRow("only the first counts")
            << QStringList{"/x", "/ADMIN"} << false << QString() << integrador;
        // An empty or missing library name loads nothing, so the failure message falls back to the
        // Integrador one.
        QTest::newRow("dll empty") << QStringList{"/DLL="} << false << QString() << integrador;
        // A lower-case "/dll=" switch still loads the library, and the name is kept as written.
        QTest::newRow("dll lower case keeps the name")
            << QStringList{"/dll=libmfe.so"} << false << QStringLiteral("libmfe.so") << kDllFailure;
        QTest::newRow("dll missing") << QStringList{"/DLL=Outra.so"} << false << QString() << integrador;
        QTest::newRow("anything else") << QStringList{"qualquer"} << false << QString() << integrador;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, admin);
        QFETCH(QString, dllCarregada);
        QFETCH(QString, failure);
        WindowFixture fx;
        fx.installTestDriver();
        // The settings file is written only to show that a command-line start leaves it unread and
        // unchanged. The check further down compares it byte for byte.
        fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");  // never read after a command-line start
        TFAtivacao& w = fx.start(arguments);
        // In an administrator start, Button1 shows on TabTeste and MemoCFe shrinks from 305 to
        // 220. isVisibleTo measures against the page, so the page need not be on screen.
        QCOMPARE(control<QPushButton>(w, "Button1")->isVisibleTo(control<QWidget>(w, "TabTeste")), admin);
        QCOMPARE(control<QPlainTextEdit>(w, "MemoCFe")->height(), admin ? 220 : 305);
        QCOMPARE(w.acesso().dllCarregada(), dllCarregada);
        // A command-line start disables the mode choice and selects nothing, whatever the settings
        // file says.
        QVERIFY(!control<RadioGroup>(w, "RadioAcesso")->isEnabled());
        QCOMPARE(control<RadioGroup>(w, "RadioAcesso")->itemIndex(), -1);
        QCOMPARE(w.msgFalhaComunicacao(), failure);
        QVERIFY(fx.prompter.texts(QStringLiteral("information")).isEmpty());
        QCOMPARE(fx.readFile(QStringLiteral("mfe-kodra.ini")), QByteArray("[DEFAULT]\r\nACESSO=DLL\r\n"));
        // The operations that check the mode refuse after any command-line start.
        QVERIFY(!w.CheckAcesso());
        QCOMPARE(fx.prompter.messages().last(), kNoMode);
    }

    // An administrator start reaches the device through the Integrador: a busy device is explained
    // with the Integrador's failure message, never with an empty box.
    void busyDeviceInAnAdministratorStart() {
        WindowFixture fx;
        // The recording device answers the status call with a busy reply. A count of 1 shows the
        // call reached it once, and the message shown must be the Integrador failure message
        // rather than an empty box.
        RecordingDevice& device = fx.useRecordingDevice();
        device.answerWithSession("10098|SAT ocupado|||");
        TFAtivacao& w = fx.start({QStringLiteral("/ADMIN")});
        // The answer to the code prompt is set before the click that raises it.
        answerCodePrompt(fx.prompter, QStringLiteral("12345678"));
        control<QPushButton>(w, "BitBtnStatus")->click();
        QCOMPARE(device.count(), 1);
        QCOMPARE(fx.prompter.messages(), QStringList{kIntegradorFailure});
    }

    // A library named with a path is never loaded, even when the path leads to a real library: only
    // a file in the program's folder is, and anything else is reported as not found.
    void dllSwitchTakesAFileNameOnly_data() {
        QTest::addColumn<bool>("absolute");
        QTest::newRow("absolute path") << true;
        QTest::newRow("climbing out of the folder") << false;
    }
    void dllSwitchTakesAFileNameOnly() {
        QFETCH(bool, absolute);
        WindowFixture fx;
        fx.installTestDriver();
        // Two spellings are tried, an absolute path and "../<folder>/libmfe.so". Both lead to the
        // installed library, and both must be refused.
        const QString name = absolute ? fx.path(QStringLiteral("libmfe.so"))
                                      : QStringLiteral("../") + QFileInfo(fx.dir.path()).fileName() +
                                            QStringLiteral("/libmfe.so");
        TFAtivacao& w = fx.start({QStringLiteral("/DLL=") + name});
        QCOMPARE(w.acesso().dllCarregada(), QString());
        // The label repeats the name exactly as given, followed by the not-found mark, and must be
        // visible on its page.
        QCOMPARE(w.pagina<PaginaKodra>()->LblDllMfe->text(),
                 QStringLiteral("DLL: \"") + name + QStringLiteral("\" ........ [ Não encontrada ]"));
        QVERIFY(w.pagina<PaginaKodra>()->LblDllMfe->isVisibleTo(w.pagina<PaginaKodra>()));
    }

    // Only an existing local file is handed to the desktop; addresses of any scheme are refused.
    void openUrlOpensLocalFilesOnly_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("opened");
        // Only the first row, an existing regular file, may reach the desktop. Missing files, any
        // address with a scheme, a folder and an empty string are refused.
        QTest::newRow("existing file") << "CFe.xml" << true;
        QTest::newRow("missing file") << "nada.xml" << false;
        QTest::newRow("web address") << "http://example.com/x" << false;
        QTest::newRow("file address") << "file:///etc/hostname" << false;
        QTest::newRow("command scheme") << "mailto:x@example.com" << false;
        QTest::newRow("folder") << "." << false;
        QTest::newRow("empty") << "" << false;
    }
    void openUrlOpensLocalFilesOnly() {
        QFETCH(QString, target);
        QFETCH(bool, opened);
        WindowFixture fx;
        fx.writeFile(QStringLiteral("CFe.xml"), "<CFe/>");
        fx.start({QStringLiteral("/x")});
        // A target with a colon, or an empty one, is passed as it is; anything else is joined to
        // the fixture folder. For example, "CFe.xml" becomes its full path, while "." becomes the
        // folder itself, which is refused.
        const QString path = target.contains(QLatin1Char(':')) || target.isEmpty() ? target : fx.path(target);
        OpenURL(fx.prompter, path);
        const QStringList shown = fx.prompter.texts(QStringLiteral("open-file"));
        // An opened file is recorded under "open-file" as its absolute path, exactly once.
        QCOMPARE(shown, opened ? QStringList{QFileInfo(path).absoluteFilePath()} : QStringList{});
    }

    // No settings file was written, so this is a first run. Exactly one information box appears,
    // with the caption as title and "Ok" as its button. The mode choice is left enabled with
    // nothing selected, and both XML files exist after start.
    void firstRunWarnsAndSelectsNothing() {
        WindowFixture fx;
        TFAtivacao& w = fx.start();
        QCOMPARE(fx.prompter.shown().size(), 1);
        const auto& warning = fx.prompter.shown().first();
        QCOMPARE(warning.kind, QStringLiteral("information"));
        QCOMPARE(warning.title, kCaption);
        QCOMPARE(warning.text, QStringLiteral("Atenção!!!\n\rPara correto funciomento selecione o modo de "
                                              "acesso\n\rao módulo MFE a ser utilizado."));
        QCOMPARE(fx.prompter.lastInformationButton(), QStringLiteral("Ok"));
        QVERIFY(control<RadioGroup>(w, "RadioAcesso")->isEnabled());
        QCOMPARE(control<RadioGroup>(w, "RadioAcesso")->itemIndex(), -1);
        QCOMPARE(w.msgFalhaComunicacao(), kNoMode);
        QVERIFY(QFile::exists(fx.path(QStringLiteral("Parametros.xml"))));
        QVERIFY(QFile::exists(fx.path(QStringLiteral("ConfRede.xml"))));
    }

    // A pipe under the settings file's name neither holds the start nor is replaced: it reads as no
    // settings, and choosing a mode, which cannot be saved through it, says so.
    void pipeAsSettingsFileDoesNotHoldTheStart() {
#ifndef Q_OS_UNIX
        QSKIP("pipes are made the Unix way");
#endif
        WindowFixture fx;
        QVERIFY(makeFifo(fx.iniFile()));
        TFAtivacao& w = fx.start();
        // The pipe reads as no settings, giving the same single information box as a first run.
        QCOMPARE(fx.prompter.texts(QStringLiteral("information")).size(), 1);  // as on a first run
        QCOMPARE(control<RadioGroup>(w, "RadioAcesso")->itemIndex(), -1);
        // Choosing Integrador tries to save the mode through the pipe. That fails with one error
        // box, and the entry type Other shows the pipe is still in place.
        control<RadioGroup>(w, "RadioAcesso")->item(1)->click();
        QCOMPARE(fx.prompter.texts(QStringLiteral("error")).size(), 1);
        QCOMPARE(platform::entryStamp(fx.iniFile()).type, platform::EntryType::Other);
    }

    // A pipe under the parameters file's name neither holds the start nor is replaced: the start
    // ends on the error, as it does for any parameters file that cannot be read, naming the file.
    void pipeAsParametrosDoesNotHoldTheStart() {
#ifndef Q_OS_UNIX
        QSKIP("pipes are made the Unix way");
#endif
        WindowFixture fx;
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        // The settings select Integrador, so the start reaches the parameters file. That file is a
        // pipe, and the start must end on one error naming the file as not a regular file.
        QVERIFY(makeFifo(fx.path(QStringLiteral("Parametros.xml"))));
        fx.start();
        const QStringList errors = fx.prompter.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("Parametros.xml\" não é um arquivo comum")),
                 qPrintable(errors[0]));
        QCOMPARE(platform::entryStamp(fx.path(QStringLiteral("Parametros.xml"))).type,
                 platform::EntryType::Other);
    }

    // Section and key names match regardless of case, as "[default]" and "Acesso" show, but the
    // value does not: "dll" selects nothing. DLL mode without an installed library keeps index 0,
    // but the caption and the loaded name stay empty of it.
    void restoresTheSavedMode_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("library");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dllCarregada");
        QTest::newRow("integrador") << QByteArray("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n") << false << 1
                                    << kCaption + kIntegradorSuffix << QString();
        QTest::newRow("dll, mixed-case names") << QByteArray("[default]\r\nAcesso=DLL\r\n") << true << 0
                                               << kCaption + kDllSuffix << QStringLiteral("libmfe.so");
        QTest::newRow("dll without library")
            << QByteArray("[DEFAULT]\r\nACESSO=DLL\r\n") << false << 0 << kCaption << QString();
        QTest::newRow("value is case-sensitive")
            << QByteArray("[DEFAULT]\r\nACESSO=dll\r\n") << true << -1 << kCaption << QString();
        QTest::newRow("no key") << QByteArray("[OUTRA]\r\nX=1\r\n") << true << -1 << kCaption << QString();
    }
    void restoresTheSavedMode() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, library);
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, dllCarregada);
        WindowFixture fx;
        if (library) fx.installTestDriver();
        fx.settings(ini);
        TFAtivacao& w = fx.start();
        QCOMPARE(control<RadioGroup>(w, "RadioAcesso")->itemIndex(), index);
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.acesso().dllCarregada(), dllCarregada);
        QVERIFY(fx.prompter.shown().isEmpty());
        // This is checked only for DLL mode whose library is absent. The not-found label is shown,
        // CheckAcesso refuses, and the single message is the DLL failure message.
        if (index == 0 && !library) {
            QVERIFY(w.pagina<PaginaKodra>()->LblDllMfe->isVisibleTo(w.pagina<PaginaKodra>()));
            QCOMPARE(w.pagina<PaginaKodra>()->LblDllMfe->text(),
                     QStringLiteral("DLL: \"libmfe.so\" ........ [ Não encontrada ]"));
            QVERIFY(!w.CheckAcesso());
            QCOMPARE(fx.prompter.messages(), QStringList{kDllFailure});
        }
    }

    void switchingModesRebuildsTheCaptionAndTheSettings() {
        WindowFixture fx;
        fx.installTestDriver();
        // The comment line holds a byte that is not valid UTF-8 on its own. The literal is split
        // because "\xE9c" would read the c as another hex digit. The later check shows the line
        // survives the rewrite byte for byte.
        fx.settings(
            "; escolhido pelo t\xE9"
            "cnico\r\n[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        TFAtivacao& w = fx.start();
        QCOMPARE(w.windowTitle(), kCaption + kIntegradorSuffix);
        QVERIFY(w.CheckAcesso());

        // Switching to DLL loads libmfe.so and changes the caption suffix and the Kodra label. It
        // also rewrites the settings file with ACESSO=DLL, keeping the comment.
        control<RadioGroup>(w, "RadioAcesso")->item(0)->click();
        QCOMPARE(w.windowTitle(), kCaption + kDllSuffix);
        QCOMPARE(w.acesso().dllCarregada(), QStringLiteral("libmfe.so"));
        QCOMPARE(w.pagina<PaginaKodra>()->LblXmlIntegrador->text(),
                 QStringLiteral(" (Acesso pela DLL: libmfe.so)"));
        QVERIFY(fx.readFile(QStringLiteral("mfe-kodra.ini")).contains("ACESSO=DLL"));
        QVERIFY(fx.readFile(QStringLiteral("mfe-kodra.ini"))
                    .contains("; escolhido pelo t\xE9"
                              "cnico"));

        // Back in Integrador mode, the library's version label and loaded name are cleared.
        control<RadioGroup>(w, "RadioAcesso")->item(1)->click();
        QCOMPARE(w.windowTitle(), kCaption + kIntegradorSuffix);
        QCOMPARE(w.pagina<PaginaKodra>()->lblVersaoDLL->text(), QString());
        QCOMPARE(w.pagina<PaginaKodra>()->LblXmlIntegrador->text(),
                 QStringLiteral(" (Acesso pelo Integrador)"));
        QCOMPARE(w.acesso().dllCarregada(), QString());

        control<RadioGroup>(w, "RadioAcesso")->item(0)->click();
        // Clicking the item already selected changes nothing, and no box is shown during the whole
        // test.
        control<RadioGroup>(w, "RadioAcesso")->item(0)->click();  // the selected item again: nothing runs
        QCOMPARE(w.windowTitle(), kCaption + kDllSuffix);
        QVERIFY(fx.readFile(QStringLiteral("mfe-kodra.ini")).contains("ACESSO=DLL"));
        QVERIFY(fx.prompter.shown().isEmpty());
    }

    void libraryVersionComesFromTheVersionedFile() {
        WindowFixture fx;
        // The version shown is taken from the versioned file behind the libmfe.so link.
        fx.installTestDriver(QStringLiteral("libmfe.so.01.05.00"));
        QVERIFY(QFile::link(QStringLiteral("libmfe.so.01.05.00"), fx.path(QStringLiteral("libmfe.so"))));
        fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        TFAtivacao& w = fx.start();
        QCOMPARE(w.pagina<PaginaKodra>()->lblVersaoDLL->text(),
                 QStringLiteral("Versão da DLL (64 bits): 01.05.00"));

        // A library installed with no versioned name still loads, but its version label ends with
        // an empty version.
        WindowFixture plain;  // a library without a version still loads
        plain.installTestDriver();
        plain.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        TFAtivacao& w2 = plain.start();
        QCOMPARE(w2.pagina<PaginaKodra>()->lblVersaoDLL->text(), QStringLiteral("Versão da DLL (64 bits): "));
        QCOMPARE(w2.acesso().dllCarregada(), QStringLiteral("libmfe.so"));
    }

    void unloadableLibraryIsReported() {
        WindowFixture fx;
        // A file that is not a library cannot be loaded. The result is one information box titled
        // with the caption, a visible error label naming the file, no loaded name, and the DLL
        // failure message.
        fx.writeFile(QStringLiteral("libmfe.so"), "this is no library");
        fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        TFAtivacao& w = fx.start();
        QCOMPARE(fx.prompter.texts(QStringLiteral("information")),
                 QStringList{QStringLiteral("Atenção!!! Erro na carga da DLL.\n\rVerifique se DLL e o driver "
                                            "instalado são compatíveis.")});
        QCOMPARE(fx.prompter.shown().first().title, kCaption);
        QCOMPARE(w.pagina<PaginaKodra>()->LblErroDll->text(),
                 QStringLiteral("--- Erro carga da DLL: libmfe.so ---"));
        QVERIFY(w.pagina<PaginaKodra>()->LblErroDll->isVisibleTo(w.pagina<PaginaKodra>()));
        QCOMPARE(w.acesso().dllCarregada(), QString());
        QCOMPARE(w.msgFalhaComunicacao(), kDllFailure);
    }

    void unwritableSettingsLeaveTheModeAsItWas() {
        WindowFixture fx;
        fx.installTestDriver();
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        TFAtivacao& w = fx.start();
        // A folder in the settings file's place cannot be replaced by a file.
        QVERIFY(QFile::remove(fx.iniFile()));
        QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("mfe-kodra.ini")));
        control<RadioGroup>(w, "RadioAcesso")->item(0)->click();
        QCOMPARE(fx.prompter.texts(QStringLiteral("error")).size(), 1);
        QCOMPARE(w.acesso().dllCarregada(), QString());
        QCOMPARE(w.msgFalhaComunicacao(),
                 QStringLiteral("Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.04.xx está "
                                "instalado e \n\rse o Integrador está em execução."));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
