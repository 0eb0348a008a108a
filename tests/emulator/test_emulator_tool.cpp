// The command-line tool against a device of its own.

#include <QProcess>
#include <QTest>

#include "emulator_fixture.h"

using namespace emu_test;

namespace {

struct Run {
    int exitCode;
    QString out;
};

Run tool(const QString& database, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(MFE_EMULADOR_TOOL), QStringList{QStringLiteral("--db"), database} + args);
    if (!p.waitForFinished(30000)) return {-1, {}};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

}  // namespace

class TestEmulatorTool : public QObject {
    Q_OBJECT
private slots:
    void switchesFaultModesDelayAndBlockState() {
        Device d;
        const QString db = QString::fromStdString(d.path());
        QCOMPARE(tool(db, {QStringLiteral("falha"), QStringLiteral("ocupado")}).exitCode, 0);
        QCOMPARE(tool(db, {QStringLiteral("atraso"), QStringLiteral("30")}).exitCode, 0);
        QCOMPARE(d.emulator->state().fault, mfe_emu::Fault::Busy);
        QCOMPARE(d.emulator->state().delayMs, 30);
        QCOMPARE(d.call(mfe_emu::Function::ConsultarSAT, {}).at(1), QStringLiteral("08098"));
        QCOMPARE(tool(db, {QStringLiteral("falha"), QStringLiteral("nenhuma")}).exitCode, 0);
        QCOMPARE(d.emulator->state().delayMs, 30);  // the delay stays until changed
        QCOMPARE(tool(db, {QStringLiteral("bloqueio"), QStringLiteral("1")}).exitCode, 0);
        QCOMPARE(d.emulator->state().blockState, 1);
    }

    void showsAndResetsTheState() {
        Device d;
        d.sell();
        const QString db = QString::fromStdString(d.path());
        const Run shown = tool(db, {QStringLiteral("estado")});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY(shown.out.contains(QString::fromStdString(kCnpj)));
        QVERIFY(shown.out.contains(QString::fromLatin1(mfe_emu::kDefaultEmergencyCode)));
        QVERIFY(tool(db, {QStringLiteral("log")}).out.contains(QStringLiteral("|SAT|info|")));
        QCOMPARE(tool(db, {QStringLiteral("fabrica")}).exitCode, 0);
        QVERIFY(!d.emulator->state().activated);
    }

    void refusesWhatItDoesNotKnow_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList();
        QTest::newRow("unknown command") << QStringList{QStringLiteral("formatar")};
        QTest::newRow("unknown fault") << QStringList{QStringLiteral("falha"), QStringLiteral("explodir")};
        QTest::newRow("negative delay") << QStringList{QStringLiteral("atraso"), QStringLiteral("-1")};
        QTest::newRow("block state 5") << QStringList{QStringLiteral("bloqueio"), QStringLiteral("5")};
    }
    void refusesWhatItDoesNotKnow() {
        QFETCH(QStringList, args);
        Device d;
        QCOMPARE(tool(QString::fromStdString(d.path()), args).exitCode, 2);
        QCOMPARE(d.emulator->state().fault, mfe_emu::Fault::None);
        QCOMPARE(d.emulator->state().blockState, 0);
    }
};

QTEST_GUILESS_MAIN(TestEmulatorTool)
#include "test_emulator_tool.moc"
