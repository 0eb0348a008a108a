// The main page's "Relatório de Diagnóstico" against the emulated device: one code prompt, the
// report's calls through the window's road, the report saved in the user's data folder and opened.
#include <QDirIterator>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>

#include "code_prompt.h"
#include "pages/pagina_kodra.h"
#include "support/window_fixture.h"

namespace {

const QString kCodigo = QStringLiteral("12345678");

}  // namespace

class TestPaginaRelatorio : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(m_dados.isValid());
        qputenv("MFE_EMULADOR_DB", m_dados.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
        // The user's data folder, where the report goes.
        qputenv("XDG_DATA_HOME", m_dados.filePath(QStringLiteral("dados")).toLocal8Bit());
    }

    void geraGravaEAbre() {
        WindowFixture fx;
        QVERIFY(QFile::copy(QStringLiteral(EMULATOR_LIBRARY), fx.path(QStringLiteral("libmfe.so.01.05.00"))));
        QVERIFY(QFile::link(QStringLiteral("libmfe.so.01.05.00"), fx.path(QStringLiteral("libmfe.so"))));
        fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        TFAtivacao& w = fx.start();
        PaginaKodra* pagina = w.pagina<PaginaKodra>();
        QCOMPARE(pagina->BtnRelatorio->text(), QStringLiteral("Relatório de Diagnóstico"));

        answerCodePrompt(fx.prompter, kCodigo);
        pagina->BtnRelatorio->click();

        QCOMPARE(fx.prompter.messages(), QStringList{});
        const QStringList abertos = fx.prompter.texts(QStringLiteral("open-file"));
        QCOMPARE(abertos.size(), 1);
        const QString pasta = m_dados.filePath(QStringLiteral("dados/mfe-kodra/relatorios"));
        QCOMPARE(QFileInfo(abertos[0]).absolutePath(), QFileInfo(pasta).absoluteFilePath());
        QVERIFY(QFileInfo(abertos[0]).fileName().startsWith(QLatin1String("Relatorio_MFE_900004019_")));
        QFile f(abertos[0]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains(QStringLiteral("<td class=\"r\">Modo de acesso</td><td>DLL</td>")));
        QVERIFY(html.contains(QStringLiteral("SuperLog KODRA")));
        QVERIFY(!html.contains(kCodigo));
        QVERIFY(pagina->BtnRelatorio->isEnabled());
        QVERIFY(pagina->ProgressoRelatorio->isHidden());
    }

    // The prompt closed without a code: nothing is called, nothing written.
    void semCodigoNada() {
        qputenv("XDG_DATA_HOME", m_dados.filePath(QStringLiteral("outros")).toLocal8Bit());
        WindowFixture fx;
        fx.useRecordingDevice();
        TFAtivacao& w = fx.start();
        answerCodePrompt(fx.prompter, QString());
        w.pagina<PaginaKodra>()->BtnRelatorio->click();
        QVERIFY(fx.device->calls().isEmpty());
        QVERIFY(fx.prompter.texts(QStringLiteral("open-file")).isEmpty());
        QVERIFY(!QFileInfo::exists(m_dados.filePath(QStringLiteral("outros/mfe-kodra/relatorios"))));
    }

    // Closing the window while the report's second call runs: that call ends, no other reaches the
    // device, and no report is saved or opened (the calls not made would read as a dead device).
    void fecharNoMeioParaORelatorio() {
        qputenv("XDG_DATA_HOME", m_dados.filePath(QStringLiteral("fechada")).toLocal8Bit());
        WindowFixture fx;
        RecordingDevice& device = fx.useRecordingDevice();
        fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        TFAtivacao& w = fx.start();
        w.show();
        device.answerWithSession("08000|SAT em opera\xC3\xA7\xC3\xA3o||");
        // The user closes the window while the device works on the status query.
        device.answer([&w](const RecordingDevice::Call& c) {
            QSemaphore fechou;
            QMetaObject::invokeMethod(
                &w,
                [&w, &fechou] {
                    w.close();
                    fechou.release();
                },
                Qt::QueuedConnection);
            fechou.acquire();
            return QByteArray::number(c.numeroSessao).rightJustified(6, '0') +
                   "|10000|Resposta com Sucesso|||";
        });
        answerCodePrompt(fx.prompter, kCodigo);
        w.pagina<PaginaKodra>()->BtnRelatorio->click();

        QCOMPARE(device.count(), 2);
        QVERIFY(!w.isVisible());
        QVERIFY(fx.prompter.texts(QStringLiteral("open-file")).isEmpty());
        QVERIFY(!QFileInfo::exists(m_dados.filePath(QStringLiteral("fechada/mfe-kodra/relatorios"))));
    }

private:
    QTemporaryDir m_dados;
};

QTEST_MAIN(TestPaginaRelatorio)
#include "test_pagina_relatorio.moc"
