// A factory-fresh emulated device taken through its administrative life by the program: activation,
// association, block, unblock, code change (current, then emergency) and software update, through
// the library and through the Integrador service, with the answers the device gives along the way.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>

#include "pages/pagina_assoc_ass.h"
#include "pages/pagina_ativacao.h"
#include "pages/pagina_atualiza_sw.h"
#include "pages/pagina_bloq.h"
#include "pages/pagina_cod_ativa.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/radio_group.h"
#include "support/controls.h"
#include "support/window_fixture.h"

namespace {

const QString kContribuinte = QStringLiteral("11222333000181");
const QString kSoftwareHouse = QStringLiteral("61099834000190");
const QString kCodigo1 = QStringLiteral("primeiro-Cod1");
const QString kCodigo2 = QStringLiteral("segundo-Cod2");
const QString kCodigo3 = QStringLiteral("terceiro-Cod3");
const QString kEmergencia = QStringLiteral("Socorro-2026");

// The steps of the life, each returning the messages it showed.
struct Vida {
    WindowFixture& fx;
    TFAtivacao& w;

    // Clears earlier messages, runs one step and returns only the messages that step showed, so
    // each QCOMPARE in wholeLife sees one step's output.
    template <typename F>
    QStringList passo(F&& f) {
        fx.prompter.clear();
        f();
        return fx.prompter.messages();
    }
    // Opens the activation page and fills code, confirmation, CNPJ and state; the confirmation
    // answer is queued before the click that asks for it.
    QStringList ativa(const QString& codigo) {
        return passo([&] {
            control<QPushButton>(w, "BtnAtivacao")->click();
            auto* p = w.pagina<PaginaAtivacao>();
            p->EdtCodAtiv2->setText(codigo);
            p->EdtCodAtiv2Conf->setText(codigo);
            p->EdtCNPJContrib->setDigits(kContribuinte);
            p->cbo->setCurrentIndex(25);  // SP
            fx.prompter.answerConfirm(true);
            p->BtnAtivar->click();
        });
    }
    QStringList associa(const QString& codigo) {
        return passo([&] {
            control<QPushButton>(w, "BtnAssocAssin")->click();
            auto* p = w.pagina<PaginaAssocAss>();
            p->EdtCNPJSw->setDigits(kSoftwareHouse);
            p->rgAssinatura->setItemIndex(0);
            p->EdtAssinatura->setText(QString(344, QLatin1Char('A')));
            p->EdtCodAtiv3->setText(codigo);
            p->BitAssociar->click();
        });
    }
    // botao picks the action on the block page by object name: BitBloquSAT blocks and BitBtn5
    // unblocks, as the expected messages in wholeLife show.
    QStringList bloqueio(const char* botao, const QString& codigo) {
        return passo([&] {
            control<QPushButton>(w, "BtnBloquearSAT")->click();
            auto* p = w.pagina<PaginaBloq>();
            p->EdtCodAtiv6->setText(codigo);
            p->findChild<QPushButton*>(QLatin1String(botao))->click();
        });
    }
    // Clicks toggle the check boxes, so each is clicked only when its state differs from the one
    // wanted: code change on, emergency as requested.
    QStringList troca(const QString& atual, bool emergencia, const QString& novo) {
        return passo([&] {
            control<QPushButton>(w, "BtnCodAtivacao")->click();
            auto* p = w.pagina<PaginaCodAtiva>();
            if (!p->CheckMudaCodigo->isChecked()) p->CheckMudaCodigo->click();
            if (p->Checkemergencia->isChecked() != emergencia) p->Checkemergencia->click();
            p->EdtCodigo->setText(atual);
            p->EdtNovoCodigo->setText(novo);
            p->EdtNovoCodigo2->setText(novo);
            p->BtnTrocarCod->click();
        });
    }
    QStringList atualiza(const QString& codigo) {
        return passo([&] {
            control<QPushButton>(w, "BitAtualizaSW")->click();
            w.pagina<PaginaAtualizaSW>()->EdtCodAtiv7->setText(codigo);
            w.pagina<PaginaAtualizaSW>()->BtnAtualizarSW->click();
        });
    }
};

// A one-message list decoded as UTF-8, needed for accented texts such as the activation message.
QStringList um(const char* text) {
    return {QString::fromUtf8(text)};
}

// Runs the emulator tool to set a failure mode on the device, waiting up to 20 seconds and
// requiring exit code 0.
void emuladorEmFalha(const char* modo) {
    QProcess tool;
    tool.start(QStringLiteral(EMULADOR_TOOL), {QStringLiteral("falha"), QLatin1String(modo)});
    QVERIFY(tool.waitForFinished(20000));
    QCOMPARE(tool.exitCode(), 0);
}

}  // namespace

class TestVidaAdministrativa : public QObject {
    Q_OBJECT
private slots:
    void wholeLife_data() {
        QTest::addColumn<bool>("integrador");
        QTest::newRow("library") << false;
        QTest::newRow("Integrador service") << true;
    }
    void wholeLife() {
        QFETCH(bool, integrador);
        // A database per row, so each row starts with a factory-fresh device.
        QTemporaryDir db;
        qputenv("MFE_EMULADOR_DB", db.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
        // The emergency code the emulated device is given for the emergency change below.
        qputenv("MFE_EMULADOR_CODIGO_EMERGENCIA", kEmergencia.toUtf8());
        WindowFixture fx;
        QProcess service;
        const QString root = fx.path(QStringLiteral("Integrador"));
        if (integrador) {
            service.setProgram(QStringLiteral(INTEGRADOR_EMULADOR));
            service.setArguments({QStringLiteral("--dir"), root});
            // Merged channels, so the readAll at the end also collects the service's error output.
            service.setProcessChannelMode(QProcess::MergedChannels);
            service.start();
            QVERIFY(service.waitForStarted());
            // The settings are written only after the service has created its Input folder, with
            // up to 10 seconds allowed.
            QTRY_VERIFY_WITH_TIMEOUT(QDir(root).exists(QStringLiteral("Input")), 10000);
            fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[INTEGRADOR]\r\nDIRETORIO=" + root.toUtf8() +
                        "\r\n");
        } else {
            QVERIFY(QFile::copy(QStringLiteral(EMULATOR_LIBRARY), fx.path(QStringLiteral("libmfe.so"))));
            fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        }
        TFAtivacao& w = fx.start();
        w.show();
        Vida vida{fx, w};

        QCOMPARE(vida.atualiza(kCodigo1), um("14001: Codigo de ativacao invalido"));  // not activated yet
        QCOMPARE(vida.ativa(kCodigo1),
                 um("MFE Ativado corretamente, faltando associá-lo ao Aplic. Comercial."));
        // A second activation with the same code is refused.
        QCOMPARE(vida.ativa(kCodigo1), um("SAT ja ativado"));
        QCOMPARE(vida.associa(kCodigo1), um("13000: Assinatura do AC registrada"));
        // Blocking with a code that is not the current one fails and leaves the device unblocked,
        // so the next block succeeds.
        QCOMPARE(vida.bloqueio("BitBloquSAT", kCodigo2), um("16001: Codigo de ativacao invalido"));
        QCOMPARE(vida.bloqueio("BitBloquSAT", kCodigo1), um("16000: Equipamento SAT bloqueado com sucesso"));
        QCOMPARE(vida.bloqueio("BitBloquSAT", kCodigo1), um("16002: Equipamento SAT ja esta bloqueado"));
        QCOMPARE(vida.bloqueio("BitBtn5", kCodigo1), um("17000: Equipamento SAT desbloqueado com sucesso"));
        QCOMPARE(vida.troca(kCodigo1, false, kCodigo2), um("18000: Codigo de ativacao alterado com sucesso"));
        // A successful change unchecks the change box, which troca checks again next time.
        QVERIFY(!w.pagina<PaginaCodAtiva>()->CheckMudaCodigo->isChecked());
        QCOMPARE(vida.troca(QStringLiteral("nao-e-esta"), true, kCodigo3),
                 um("18002: Codigo de ativacao de emergencia incorreto"));
        // The emergency code replaces the current code without the current one being given.
        QCOMPARE(vida.troca(kEmergencia, true, kCodigo3),
                 um("18000: Codigo de ativacao alterado com sucesso"));
        // kCodigo2 stopped working when the emergency change set kCodigo3.
        QCOMPARE(vida.atualiza(kCodigo2), um("14001: Codigo de ativacao invalido"));
        QCOMPARE(vida.atualiza(kCodigo3), um("14000: Software atualizado com sucesso"));

        // While busy, activation gets the program's communication-failure text and unblocking gets
        // the device's busy answer; the mode is set back to none afterwards.
        emuladorEmFalha("ocupado");
        QCOMPARE(vida.ativa(kCodigo3), QStringList{w.msgFalhaComunicacao()});
        QCOMPARE(vida.bloqueio("BitBtn5", kCodigo3), um("17098: SAT em processamento. Tente novamente."));
        emuladorEmFalha("nenhuma");

        // The codes went to the device and nowhere else.
        QStringList kept{QString::fromUtf8(fx.readFile(QStringLiteral("Parametros.xml"))),
                         QString::fromUtf8(fx.readFile(QStringLiteral("mfe-kodra.ini"))),
                         control<QLabel>(w, "StatusPanel0")->text()};
        // The service row also requires that no request was left in Input, and adds everything the
        // service printed, read after it is killed.
        if (integrador) {
            QVERIFY(QDir(root + QStringLiteral("/Input")).isEmpty());
            service.kill();
            service.waitForFinished();
            kept << QString::fromUtf8(service.readAll());
        }
        // No code, the emergency one included, may appear in the parameter file, the settings, the
        // status panel or the service output.
        for (const QString& codigo : {kCodigo1, kCodigo2, kCodigo3, kEmergencia})
            for (const QString& k : kept) QVERIFY2(!k.contains(codigo), qPrintable(codigo));
    }
};

QTEST_MAIN(TestVidaAdministrativa)
#include "test_vida_administrativa.moc"
