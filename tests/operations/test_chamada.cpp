// The one road of a device call: the session number it draws is the one the device gets and the
// answer carries, the answer is decoded from the ANSI code page, the call is journaled; the call of a
// program without a window says why when its access reaches no device, and calls nothing then.
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "device/call_journal.h"
#include "device/device_request.h"
#include "operations/acesso.h"
#include "operations/chamada.h"
#include "support/recording_device.h"

class TestChamada : public QObject {
    Q_OBJECT
private slots:
    void numeroDecodificacaoEDiario() {
        QTemporaryDir pasta;
        setJournalPath(pasta.filePath(QStringLiteral("chamadas.sqlite")));
        RecordingDevice device;
        device.answerWithSession("10000|Opera\xE7\xE3o normal||");
        const Resposta r = chama(device, mfe::consultarSAT());
        setJournalPath({});
        QCOMPARE(r.numSessao().size(), 6);
        QCOMPARE(r.numSessao().toInt(), device.last().numeroSessao);
        QCOMPARE(r.texto(2), QStringLiteral("Operação normal"));
        const QList<JournalEntry> entradas = CallJournal(pasta.filePath(QStringLiteral("chamadas.sqlite"))).ultimas(5);
        QCOMPARE(entradas.size(), 1);
        QCOMPARE(entradas.first().sessao, device.last().numeroSessao);
        QCOMPARE(entradas.first().funcao, QStringLiteral("ConsultarSAT"));
    }

    // The one who runs the call picks the device and the thread; the number is drawn before.
    void executadaPorQuemChama() {
        RecordingDevice device;
        device.answerWithSession("10000|ok||");
        QThread* thread = nullptr;
        const Resposta r = chama(mfe::consultarSAT(), [&](const NoDispositivo& noDispositivo) {
            thread = QThread::currentThread();
            return noDispositivo(device);
        });
        QCOMPARE(thread, QThread::currentThread());
        QCOMPARE(r.numSessao().toInt(), device.last().numeroSessao);
        QCOMPARE(r.codigo(), std::optional<QString>(QStringLiteral("10000")));
        QCOMPARE(device.count(), 1);
    }

    void semDispositivoNadaChamado() {
        QTemporaryDir pasta;
        Acesso acesso({pasta.path()}, pasta.filePath(QStringLiteral("mfe-kodra.ini")));
        acesso.abre(ModoAcesso::Nenhum);
        QStringList motivos;
        const Chamada chamada = chamadaDireta(acesso, [&](const QString& m) { motivos << m; });
        QCOMPARE(chamada(mfe::consultarSAT()), std::nullopt);
        QCOMPARE(motivos, QStringList{acesso.erro()});
        QVERIFY(!motivos.first().isEmpty());
    }

    void comDispositivoChamaNele() {
        QTemporaryDir pasta;
        auto device = std::make_shared<RecordingDevice>();
        device->answerWithSession("10000|ok||");
        DeviceChoice devices;
        devices.device = device;
        Acesso acesso({pasta.path()}, pasta.filePath(QStringLiteral("mfe-kodra.ini")), devices);
        acesso.abre(ModoAcesso::Nenhum);
        const Chamada chamada = chamadaDireta(acesso, [](const QString&) { QFAIL("no reason expected"); });
        const auto r = chamada(mfe::consultarSAT());
        QVERIFY(r);
        QCOMPARE(r->numSessao().toInt(), device->last().numeroSessao);
        QCOMPARE(device->count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestChamada)
#include "test_chamada.moc"
