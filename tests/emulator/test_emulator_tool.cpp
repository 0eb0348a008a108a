// The command-line tool against a device of its own.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <utility>

#include "crypto.h"
#include "emulator_fixture.h"

using namespace emu_test;
using F = mfe_emu::Function;

namespace {

// The tool's exit code and its merged output; the exit code is -1 when the tool did not finish.
struct Run {
    int exitCode;
    QString out;
};

Run tool(const QString& database, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The database option comes before the command, so every call targets the given device file.
    p.start(QStringLiteral(MFE_EMULADOR_TOOL), QStringList{QStringLiteral("--db"), database} + args);
    // A tool that runs past 30 seconds gives -1, which matches none of the exit codes the tests
    // expect (0, 1 and 2).
    if (!p.waitForFinished(30000)) return {-1, {}};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// A field of a device answer; "<ausente>" past the last one.
QString field(const std::string& answer, int index) {
    // The "<ausente>" text doubles as the expected value in data rows for layouts that lack a
    // field.
    const QStringList fields = QString::fromStdString(answer).split(u'|');
    return index < fields.size() ? fields.at(index) : QStringLiteral("<ausente>");
}

// Everything the device keeps, to tell whether a command changed anything.
std::pair<std::map<std::string, std::string>, std::vector<std::string>> snapshot(const std::string& path) {
    // A fresh Emulator on the path reads what is stored; the log lines are part of the snapshot,
    // so a command that only adds a log entry still counts as a change.
    mfe_emu::Emulator device(path);
    return {device.state().toMap(), device.logLines()};
}

}  // namespace

class TestEmulatorTool : public QObject {
    Q_OBJECT
private slots:
    void switchesFaultModesDelayAndBlockState() {
        Device d;
        const QString db = QString::fromStdString(d.path());
        // The tool runs as a separate process writing the database, yet the already-open
        // d.emulator sees its values below, so state is read from storage.
        QCOMPARE(tool(db, {QStringLiteral("falha"), QStringLiteral("ocupado")}).exitCode, 0);
        QCOMPARE(tool(db, {QStringLiteral("atraso"), QStringLiteral("30")}).exitCode, 0);
        QCOMPARE(d.emulator->state().fault, mfe_emu::Fault::Busy);
        QCOMPARE(d.emulator->state().delayMs, 30);
        // The busy fault makes even ConsultarSAT answer 08098.
        QCOMPARE(d.call(mfe_emu::Function::ConsultarSAT, {}).at(1), QStringLiteral("08098"));
        QCOMPARE(tool(db, {QStringLiteral("falha"), QStringLiteral("nenhuma")}).exitCode, 0);
        QCOMPARE(d.emulator->state().delayMs, 30);  // the delay stays until changed
        QCOMPARE(tool(db, {QStringLiteral("bloqueio"), QStringLiteral("1")}).exitCode, 0);
        // The block state is stored as the given number; values outside what the tool accepts are
        // refused in refusesWhatItDoesNotKnow.
        QCOMPARE(d.emulator->state().blockState, 1);
    }

    void showsAndResetsTheState() {
        Device d;
        // A sale first, so the device holds an activated taxpayer and a log for the commands below
        // to show.
        d.sell();
        const QString db = QString::fromStdString(d.path());
        const Run shown = tool(db, {QStringLiteral("estado")});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY(shown.out.contains(QString::fromStdString(kCnpj)));
        QVERIFY(shown.out.contains(QStringLiteral("padrão de fábrica")));
        // The state listing never prints the emergency code, not even the factory default.
        QVERIFY(!shown.out.contains(QString::fromLatin1(mfe_emu::kDefaultEmergencyCode)));
        // The log command prints stored log lines, one of which carries the SAT, info markers
        // between bars.
        QVERIFY(tool(db, {QStringLiteral("log")}).out.contains(QStringLiteral("|SAT|info|")));
        QCOMPARE(tool(db, {QStringLiteral("fabrica")}).exitCode, 0);
        // The factory command leaves the device not activated.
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
        // The activation code is set apart from the emergency code, so the listing check below can
        // tell the two apart.
        QCOMPARE(d.call(mfe_emu::Function::AtivarSAT, {1, activation, kCnpj, kCuf}).at(1),
                 QStringLiteral("04000"));
        const Run emergencia = tool(db, {QStringLiteral("emergencia"), QString::fromStdString(emergency)});
        QCOMPARE(emergencia.exitCode, 0);
        // The tool does not echo the new emergency code in its own output.
        QVERIFY(!emergencia.out.contains(QString::fromStdString(emergency)));
        QVERIFY(d.emulator->state().emergencyCodeChanged);

        const Run shown = tool(db, {QStringLiteral("estado")});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY(shown.out.contains(QStringLiteral("Código de emergência .. alterado")));
        QVERIFY(shown.out.contains(QString::fromStdString(kCnpj)));
        // None of the three codes appears in the listing: the activation code, the new emergency
        // code and the factory default.
        for (const std::string& code : {activation, emergency, std::string(mfe_emu::kDefaultEmergencyCode)})
            QVERIFY2(!shown.out.contains(QString::fromStdString(code)), code.c_str());
        // The raw database bytes do not contain the new emergency code as plain text.
        QVERIFY(!storedBytes(d.path()).contains(QByteArray::fromStdString(emergency)));

        const auto change = [&](const std::string& with) {
            // The given code goes in the code position with option 2, and the new code is passed
            // twice.
            return d.call(mfe_emu::Function::TrocarCodigoDeAtivacao, {with, 2, novo, novo}).at(1);
        };
        // The factory default emergency code is refused once a new one is set.
        QCOMPARE(change(mfe_emu::kDefaultEmergencyCode), QStringLiteral("18002"));
        // The new emergency code is accepted at once, without reopening the device.
        QCOMPARE(change(emergency), QStringLiteral("18000"));
    }

    // A value set with the tool is what both status layouts report, after the device is opened
    // anew; the SAT layout has no field for the pending count.
    void setValuesReachBothStatusLayouts_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("sat");  // "<ausente>": the layout has no such field
        QTest::addColumn<QString>("mfe");
        const QString absent = QStringLiteral("<ausente>");
        // The pending count sits at field 57 of the MFE layout; the SAT layout has no field 57.
        QTest::newRow("pendentes") << QStringList{QStringLiteral("pendentes"), QStringLiteral("37")} << 57
                                   << absent << QStringLiteral("37");
        QTest::newRow("transmissão") << QStringList{QStringLiteral("transmissao"),
                                                    QStringLiteral("20261101083015")}
                                     << 23 << QStringLiteral("20261101083015")
                                     << QStringLiteral("20261101083015");
        // "nunca" is reported as fourteen zeros in both layouts, the width of a full date and
        // time.
        QTest::newRow("transmissão nunca")
            << QStringList{QStringLiteral("transmissao"), QStringLiteral("nunca")} << 23 << QString(14, u'0')
            << QString(14, u'0');
        // One validade command sets both dates; this row and the next read field 25 (issue) and
        // field 26 (expiry) of the same call.
        QTest::newRow("emissão do certificado")
            << QStringList{QStringLiteral("validade"), QStringLiteral("20240229"), QStringLiteral("20261220")}
            << 25 << QStringLiteral("20240229") << QStringLiteral("20240229");
        QTest::newRow("vencimento do certificado")
            << QStringList{QStringLiteral("validade"), QStringLiteral("20240229"), QStringLiteral("20261220")}
            << 26 << QStringLiteral("20261220") << QStringLiteral("20261220");
        // In production the MFE layout reports 1 at field 28; the SAT layout has no field 28.
        QTest::newRow("ambiente de produção")
            << QStringList{QStringLiteral("ambiente"), QStringLiteral("producao")} << 28 << absent
            << QStringLiteral("1");
    }
    void setValuesReachBothStatusLayouts() {
        QFETCH(QStringList, args);
        QFETCH(int, index);
        QFETCH(QString, sat);
        QFETCH(QString, mfe);
        // A private directory instead of Device, so the device can be closed before the tool
        // writes and then opened anew.
        QTemporaryDir dir;
        const std::string path = (dir.path() + QStringLiteral("/device.sqlite")).toStdString();
        {
            mfe_emu::Emulator device(path);
            device.call(F::AtivarSAT, 1, {1, kCode, kCnpj, kCuf});
            device.call(F::AssociarAssinatura, 2, {kCode, kShCnpj + kCnpj, kSignature});
            device.call(F::EnviarDadosVenda, 3, {kCode, defaultSale()});  // a transmission of its own
        }
        const Run set = tool(QString::fromStdString(path), args);
        QCOMPARE(set.exitCode, 0);
        mfe_emu::Emulator reopened(path);
        // Both status calls use the same index, so one row checks the same field position in the
        // two layouts.
        QCOMPARE(field(reopened.call(F::ConsultarStatusOperacional, 4, {kCode}).text, index), sat);
        QCOMPARE(field(reopened.call(F::ConsultarStatusOperacionalMFE, 5, {kCode}).text, index), mfe);
    }

    // "validade original" gives the status the certificate's own dates back.
    void certificateDatesReturnToTheCertificatesOwn() {
        Device d;
        const QString db = QString::fromStdString(d.path());
        // The certificate's own dates, read before any override, are the values "original" must
        // restore.
        const auto own = mfe_emu::crypto::certificateValidity(d.emulator->certificate());
        QCOMPARE(
            tool(db, {QStringLiteral("validade"), QStringLiteral("20200101"), QStringLiteral("20200102")})
                .exitCode,
            0);
        // Field 26 reports the overridden expiry while it is set.
        QCOMPARE(d.call(F::ConsultarStatusOperacional, {kCode}).at(26), QStringLiteral("20200102"));
        QCOMPARE(tool(db, {QStringLiteral("validade"), QStringLiteral("original")}).exitCode, 0);
        // After "original", fields 25 and 26 report the certificate's own issue and expiry dates
        // again.
        QCOMPARE(d.call(F::ConsultarStatusOperacional, {kCode}).at(25), QString::fromStdString(own.from));
        QCOMPARE(d.call(F::ConsultarStatusOperacional, {kCode}).at(26), QString::fromStdString(own.to));
    }

    // From each starting point: what "preparar" ends with, and whether it changed the device.
    void preparesTheDevice_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("printed");
        const QStringList preparar{QStringLiteral("preparar")};
        // From factory state preparar activates and associates, so the stored state changes.
        QTest::newRow("de fábrica") << QStringLiteral("fabrica") << preparar << 0 << true
                                    << QStringLiteral("Ativação: 04000 Ativado corretamente");
        // A second preparar on a prepared device reports it was already activated and changes
        // nothing.
        QTest::newRow("já preparado") << QStringLiteral("preparado") << preparar << 0 << false
                                      << QStringLiteral("Ativação: já ativado");
        // An explicit code equal to the one used for activation lets preparar go on to the
        // association.
        QTest::newRow("ativado com o código informado")
            << QStringLiteral("ativado")
            << QStringList{QStringLiteral("preparar"), QString::fromStdString(kCode)} << 0 << true
            << QStringLiteral("Associação: 13000 Assinatura do AC registrada");
        // A device activated with another code makes preparar stop with exit 1 before changing
        // anything.
        QTest::newRow("ativado com outro código")
            << QStringLiteral("ativado")
            << QStringList{QStringLiteral("preparar"), QStringLiteral("outro-codigo")} << 1 << false
            << QStringLiteral("já estava ativado com outro código");
        // An existing association is kept as it is, and preparar still ends with exit 0.
        QTest::newRow("associado a outro aplicativo") << QStringLiteral("associado") << preparar << 0 << false
                                                      << QStringLiteral("Associação: já associado");
        QTest::newRow("ocupado") << QStringLiteral("ocupado") << preparar << 1 << false
                                 << QStringLiteral("04098 SAT em processamento");
        QTest::newRow("mudo") << QStringLiteral("mudo") << preparar << 1 << false
                              << QStringLiteral("Ativação: sem resposta legível");
        // A malformed code is an argument error, exit 2, the same code as every refusal in
        // refusesWhatItDoesNotKnow.
        QTest::newRow("código curto")
            << QStringLiteral("fabrica") << QStringList{QStringLiteral("preparar"), QStringLiteral("curto")}
            << 2 << false << QStringLiteral("Código de ativação inválido");
    }
    void preparesTheDevice() {
        QFETCH(QString, start);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(bool, changed);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        const std::string path = (dir.path() + QStringLiteral("/device.sqlite")).toStdString();
        const QString db = QString::fromStdString(path);
        {
            mfe_emu::Emulator device(path);
            // For the "preparado" start the tool runs while this Emulator is still open on the
            // same database.
            if (start == u"preparado") QCOMPARE(tool(db, {QStringLiteral("preparar")}).exitCode, 0);
            if (start == u"ativado" || start == u"associado")
                device.call(F::AtivarSAT, 1, {1, kCode, kCnpj, kCuf});
            if (start == u"associado")
                device.call(F::AssociarAssinatura, 2, {kCode, kShCnpj + kCnpj, kSignature});
            // Faults are set with no delay, so the tool meets them at once.
            if (start == u"ocupado") device.setFault(mfe_emu::Fault::Busy, 0);
            if (start == u"mudo") device.setFault(mfe_emu::Fault::Silent, 0);
        }
        // The snapshot is taken only after the block closes the setup Emulator.
        const auto before = snapshot(path);
        const Run run = tool(db, args);
        // The printed text is checked before the exit code, so a failure shows the tool's whole
        // output.
        QVERIFY2(run.out.contains(printed), qPrintable(run.out));
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(snapshot(path) != before, changed);
        if (exitCode != 0) return;
        QVERIFY2(run.out.contains(QStringLiteral("Pronto: ativado e associado.")), qPrintable(run.out));

        // Ready for use: the status answers and a sale signs.
        mfe_emu::Emulator device(path);
        // Without an explicit code the check uses 12345678 for the status call and the sale.
        const std::string code = args.size() > 1 ? args.at(1).toStdString() : std::string("12345678");
        // The status call must answer 10000 with that code.
        QCOMPARE(field(device.call(F::ConsultarStatusOperacional, 10, {code}).text, 1),
                 QStringLiteral("10000"));
        // The homologation document, issued by the taxpayer the device was activated for.
        std::string sale = homologationSale();
        const std::string taxpayer = mfe_emu::kHomologationTaxpayer;
        // The taxpayer in the homologation sale is replaced with the CNPJ the device holds, since
        // preparar chose it when the start was from factory.
        sale.replace(sale.find(taxpayer), taxpayer.size(), device.state().taxpayerCnpj);
        // A device associated beforehand holds kSignature, not the homologation pair, so it gets
        // the default sale.
        if (start == u"associado") sale = defaultSale();
        const std::string answer = device.call(F::EnviarDadosVenda, 11, {code, sale}).text;
        QCOMPARE(field(answer, 1), QStringLiteral("06000"));
        // The accepted sale's document must carry a signature value.
        QVERIFY(QByteArray::fromBase64(field(answer, 6).toLatin1()).contains("<SignatureValue>"));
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
        // Thirty-three characters are too many, and "curto" too few, for an emergency code.
        QTest::newRow("emergency code too long")
            << QStringList{QStringLiteral("emergencia"), QString(33, u'x')};
        QTest::newRow("negative pending count")
            << QStringList{QStringLiteral("pendentes"), QStringLiteral("-1")};
        QTest::newRow("pending count not a number")
            << QStringList{QStringLiteral("pendentes"), QStringLiteral("muitos")};
        // The thirtieth of February is not a valid date.
        QTest::newRow("transmission on 30 February")
            << QStringList{QStringLiteral("transmissao"), QStringLiteral("20260230120000")};
        // A date without its six time digits is refused; the tool wants all fourteen.
        QTest::newRow("transmission without time")
            << QStringList{QStringLiteral("transmissao"), QStringLiteral("20260201")};
        QTest::newRow("certificate expiring before issue") << QStringList{
            QStringLiteral("validade"), QStringLiteral("20270101"), QStringLiteral("20260101")};
        // 2026 is not a leap year, so its 29 February is refused, while 2024's is accepted in the
        // setValues rows.
        QTest::newRow("certificate date on 29 February 2026") << QStringList{
            QStringLiteral("validade"), QStringLiteral("20250101"), QStringLiteral("20260229")};
        QTest::newRow("certificate with one date")
            << QStringList{QStringLiteral("validade"), QStringLiteral("20250101")};
        QTest::newRow("unknown environment")
            << QStringList{QStringLiteral("ambiente"), QStringLiteral("homologacao")};
        // preparar takes at most one code.
        QTest::newRow("preparar with two codes") << QStringList{
            QStringLiteral("preparar"), QStringLiteral("12345678"), QStringLiteral("87654321")};
    }
    void refusesWhatItDoesNotKnow() {
        QFETCH(QStringList, args);
        Device d;
        // Every malformed command ends with exit 2.
        QCOMPARE(tool(QString::fromStdString(d.path()), args).exitCode, 2);
        // Each stored value is still at its factory setting, so a refused command changed none of
        // them.
        QCOMPARE(d.emulator->state().fault, mfe_emu::Fault::None);
        QCOMPARE(d.emulator->state().blockState, 0);
        QVERIFY(!d.emulator->state().emergencyCodeChanged);
        const mfe_emu::DeviceState s = d.emulator->state();
        QCOMPARE(s.pendingCfe, 0);
        QVERIFY(s.lastCfeTime.empty());
        QVERIFY(s.certificateFrom.empty() && s.certificateTo.empty());
        QCOMPARE(s.environment, int(mfe_emu::kTests));
        QVERIFY(!s.activated);
    }
};

QTEST_GUILESS_MAIN(TestEmulatorTool)
#include "test_emulator_tool.moc"
