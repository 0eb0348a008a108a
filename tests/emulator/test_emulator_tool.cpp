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
        QVERIFY(shown.out.contains(QStringLiteral("padrão de fábrica")));
        QVERIFY(!shown.out.contains(QString::fromLatin1(mfe_emu::kDefaultEmergencyCode)));
        QVERIFY(tool(db, {QStringLiteral("log")}).out.contains(QStringLiteral("|SAT|info|")));
        QCOMPARE(tool(db, {QStringLiteral("fabrica")}).exitCode, 0);
        QVERIFY(!d.emulator->state().activated);
    }

    // The new code works at once, is kept only hashed, and the state says it was changed
    // without showing any code.
    void setsTheEmergencyCodeWithoutShowingIt() {
        const std::string activation = "Ativacao-Tool-31";
        const std::string emergency = "Emergencia-Tool-32";
        const std::string novo = "Novo-Tool-33";
        Device d;
        const QString db = QString::fromStdString(d.path());
        QCOMPARE(d.call(mfe_emu::Function::AtivarSAT, {1, activation, kCnpj, kCuf}).at(1),
                 QStringLiteral("04000"));
        const Run emergencia = tool(db, {QStringLiteral("emergencia"), QString::fromStdString(emergency)});
        QCOMPARE(emergencia.exitCode, 0);
        QVERIFY(!emergencia.out.contains(QString::fromStdString(emergency)));
        QVERIFY(d.emulator->state().emergencyCodeChanged);

        const Run shown = tool(db, {QStringLiteral("estado")});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY(shown.out.contains(QStringLiteral("Código de emergência .. alterado")));
        QVERIFY(shown.out.contains(QString::fromStdString(kCnpj)));
        for (const std::string& code : {activation, emergency, std::string(mfe_emu::kDefaultEmergencyCode)})
            QVERIFY2(!shown.out.contains(QString::fromStdString(code)), code.c_str());
        QVERIFY(!storedBytes(d.path()).contains(QByteArray::fromStdString(emergency)));

        const auto change = [&](const std::string& with) {
            return d.call(mfe_emu::Function::TrocarCodigoDeAtivacao, {with, 2, novo, novo}).at(1);
        };
        QCOMPARE(change(mfe_emu::kDefaultEmergencyCode), QStringLiteral("18002"));
        QCOMPARE(change(emergency), QStringLiteral("18000"));
    }

    void refusesWhatItDoesNotKnow_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList();
        QTest::newRow("unknown command") << QStringList{QStringLiteral("formatar")};
        QTest::newRow("unknown fault") << QStringList{QStringLiteral("falha"), QStringLiteral("explodir")};
        QTest::newRow("negative delay") << QStringList{QStringLiteral("atraso"), QStringLiteral("-1")};
        QTest::newRow("block state 5") << QStringList{QStringLiteral("bloqueio"), QStringLiteral("5")};
        QTest::newRow("emergency code missing") << QStringList{QStringLiteral("emergencia")};
        QTest::newRow("emergency code too short")
            << QStringList{QStringLiteral("emergencia"), QStringLiteral("curto")};
        QTest::newRow("emergency code too long")
            << QStringList{QStringLiteral("emergencia"), QString(33, u'x')};
    }
    void refusesWhatItDoesNotKnow() {
        QFETCH(QStringList, args);
        Device d;
        QCOMPARE(tool(QString::fromStdString(d.path()), args).exitCode, 2);
        QCOMPARE(d.emulator->state().fault, mfe_emu::Fault::None);
        QCOMPARE(d.emulator->state().blockState, 0);
        QVERIFY(!d.emulator->state().emergencyCodeChanged);
    }
};

QTEST_GUILESS_MAIN(TestEmulatorTool)
#include "test_emulator_tool.moc"
