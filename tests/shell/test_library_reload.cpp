// Loads and unloads of the driver library in one run: every load maps the library afresh after the
// earlier one is gone, and every call after a mode change, a reload or a command-line start answers.
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "core/response_fields.h"
#include "pages/code_prompt.h"
#include "pages/pagina_bloq.h"
#include "pages/pagina_kodra.h"
#include "shell/labelled_edit.h"
#include "shell/radio_group.h"
#include "support/controls.h"
#include "support/window_fixture.h"

namespace {

const QString kSemIntegrador = QStringLiteral(
    "Diretórios do Integrador não estão presentes.\n\rVerifique se o Integrador está devidamente instalado.");

// The settings file with a saved mode and an Integrador folder that does not exist, so that a call in
// Integrador mode is answered at once.
QByteArray settingsWith(const WindowFixture& fx, const QByteArray& mode) {
    return "[DEFAULT]\r\nACESSO=" + mode +
           "\r\n[INTEGRADOR]\r\nDIRETORIO=" + fx.path(QStringLiteral("sem-integrador")).toUtf8() + "\r\n";
}

// The message of a device query answered by the stand-in library: its calls since its own load.
QString chamada(int n) {
    return QStringLiteral("Chamada %1 desde a carga").arg(n);
}

// Item n of the last response.
QString campo(TFAtivacao& w, int n) {
    return CamposRetorno(w.ultimaResposta().retorno()).value(n);
}

QString mensagemDaConsulta(TFAtivacao& w) {
    control<QPushButton>(w, "BtnPrincipal")->click();
    return campo(w, 2);
}

}  // namespace

class TestLibraryReload : public QObject {
    Q_OBJECT
private slots:
    // After every change of mode the query answers through the mode in force; each time DLL mode
    // is chosen the library is loaded afresh, so its count of calls starts over.
    void modeChangesKeepAnswering_data() {
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QList<int>>("choices");
        QTest::newRow("DLL, Integrador, DLL") << QByteArray("DLL") << QList<int>{1, 0};
        QTest::newRow("Integrador, DLL, Integrador, DLL") << QByteArray("INTEGRADOR") << QList<int>{0, 1, 0};
        QTest::newRow("three loads") << QByteArray("DLL") << QList<int>{1, 0, 1, 0};
    }
    void modeChangesKeepAnswering() {
        QFETCH(QByteArray, saved);
        QFETCH(QList<int>, choices);
        WindowFixture fx;
        fx.installTestDriver();
        const QString library = fx.path(QStringLiteral("libmfe.so"));
        fx.settings(settingsWith(fx, saved));
        TFAtivacao& w = fx.start();
        bool loadedBefore = false;
        QList<int> modes{control<RadioGroup>(w, "RadioAcesso")->itemIndex()};
        modes << choices;
        for (int i = 0; i < modes.size(); ++i) {
            const QString step = QStringLiteral("step %1").arg(i);
            if (i > 0) control<RadioGroup>(w, "RadioAcesso")->item(modes[i])->click();
            QCOMPARE(control<RadioGroup>(w, "RadioAcesso")->itemIndex(), modes[i]);
            fx.prompter.clear();
            if (modes[i] == 0) {
                QVERIFY2(mensagemDaConsulta(w) == chamada(1), qPrintable(step));
                QVERIFY2(mensagemDaConsulta(w) == chamada(2), qPrintable(step));
                QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE em operação"));
                QVERIFY(fx.prompter.messages().isEmpty());
                loadedBefore = true;
            } else {
                mensagemDaConsulta(w);
                QCOMPARE(fx.prompter.messages(), QStringList{kSemIntegrador});
                QCOMPARE(w.pagina<PaginaKodra>()->lbloperante->text(), QStringLiteral("MFE inoperante"));
            }
            // Integrador mode leaves an earlier load in place, unused.
            if (const auto mapped = isLibraryMapped(library)) QCOMPARE(*mapped, loadedBefore);
        }
    }

    // A library named on the command line is loaded at start and answers the operations that go
    // without the access check, call after call.
    void libraryNamedAtStartAnswers() {
        WindowFixture fx;
        fx.installTestDriver();
        TFAtivacao& w = fx.start({QStringLiteral("/DLL=libmfe.so")});
        QCOMPARE(w.acesso().dllCarregada(), QStringLiteral("libmfe.so"));
        TestDriverControl driver(fx.path(QStringLiteral("libmfe.so")));
        driver.respond("1|10000|Resposta com Sucesso|||900004019");
        for (int i = 1; i <= 2; ++i) {
            answerCodePrompt(fx.prompter, QStringLiteral("12345678"));
            control<QPushButton>(w, "BitBtnStatus")->click();
            QCOMPARE(w.ultimaResposta().retorno(),
                     QStringLiteral("1|10000|Resposta com Sucesso|||900004019"));
            QCOMPARE(driver.calls(), i);
        }
    }

    // The library is loaded again while a page is open; the page's next call reaches the new load.
    void reloadWhileAPageIsOpen() {
        WindowFixture fx;
        fx.installTestDriver();
        fx.settings(settingsWith(fx, "DLL"));
        TFAtivacao& w = fx.start();
        TestDriverControl driver(fx.path(QStringLiteral("libmfe.so")));
        const char* desbloqueado = "1|17000|Equipamento desbloqueado||";
        control<QPushButton>(w, "BtnBloquearSAT")->click();
        auto* page = w.pagina<PaginaBloq>();
        driver.respond(desbloqueado);
        page->EdtCodAtiv6->setText(QStringLiteral("abcdefgh"));
        page->BitBtn5->click();
        QCOMPARE(w.ultimaResposta().retorno(), QLatin1String(desbloqueado));
        QCOMPARE(driver.calls(), 1);

        control<RadioGroup>(w, "RadioAcesso")->item(1)->click();
        control<RadioGroup>(w, "RadioAcesso")->item(0)->click();
        QCOMPARE(control<QStackedWidget>(w, "PageControl")->currentWidget(), page);
        QCOMPARE(driver.calls(), 0);  // a fresh load
        driver.respond(desbloqueado);
        page->EdtCodAtiv6->setText(QStringLiteral("abcdefgh"));
        page->BitBtn5->click();
        QCOMPARE(w.ultimaResposta().retorno(), QLatin1String(desbloqueado));
        QCOMPARE(driver.calls(), 1);
    }
};

QTEST_MAIN(TestLibraryReload)
#include "test_library_reload.moc"
