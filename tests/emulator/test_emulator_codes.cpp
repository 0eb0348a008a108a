// The activation and emergency codes: kept only as salted SHA-256 hashes, never written, logged or
// shown in the clear, and the emergency code taken from its setting.

#include <sqlite3.h>

#include <QTest>
#include <optional>

#include "crypto.h"
#include "emulator_fixture.h"

using namespace emu_test;
using F = mfe_emu::Function;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
public:
    // old_ records whether the variable existed at all, so restoring can unset it instead of
    // setting it empty; the empty-variable row of emergencyCodeFromTheVariable depends on that
    // difference.
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : name_(name), old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        set(value);
    }
    // Runs at scope exit, also when a QCOMPARE returns from the test early, so no value leaks into
    // later tests.
    ~ScopedVariable() { set(old_); }
    // A copy would restore the old value a second time; deleting copying keeps one restore per
    // scope.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass a constant.
    const char* name_;
    std::optional<QByteArray> old_;
};

// Mode 2 takes the emergency code where mode 1 takes the activation code; the new code is given
// twice, and field 1, the result code, is returned.
QString changeWithEmergency(Device& d, const std::string& emergency, const std::string& novo) {
    return d.call(F::TrocarCodigoDeAtivacao, {emergency, 2, novo, novo}).at(1);
}

// SQLite allocates the message and it is freed here; it is copied first so the failure text
// survives the free.
void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const QByteArray message = error ? QByteArray(error) : QByteArray();
    sqlite3_free(error);
    QVERIFY2(rc == SQLITE_OK, message.constData());
}

}  // namespace

class TestEmulatorCodes : public QObject {
    Q_OBJECT
private slots:
    // Standard vectors: the empty message, one short block, 448-bit and 896-bit messages that push
    // the padding across a block boundary, and a million bytes that runs through many blocks.
    void sha256MatchesTheStandardVectors_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("empty") << QByteArray()
                               << QByteArray(
                                      "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        QTest::newRow("abc") << QByteArray("abc")
                             << QByteArray(
                                    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        QTest::newRow("448 bits") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                  << QByteArray(
                                         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        QTest::newRow("896 bits") << QByteArray(
                                         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
                                         "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu")
                                  << QByteArray(
                                         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
        QTest::newRow("a million a")
            << QByteArray(1000000, 'a')
            << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    }
    void sha256MatchesTheStandardVectors() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, digest);
        // The expected digests are lowercase hex compared byte for byte, so sha256Hex must give
        // lowercase hex.
        const std::string hex =
            mfe_emu::crypto::sha256Hex(std::string_view(message.constData(), std::size_t(message.size())));
        QCOMPARE(QByteArray::fromStdString(hex), digest);
    }

    // Activation, a change with the activation code, one with the emergency code and a new
    // emergency code: every code still works and none of them is anywhere in the file.
    void codesNeverReachTheDatabaseFile() {
        // Four distinct codes, long enough that finding one among the file bytes cannot happen by
        // chance.
        const std::string first = "Ativacao-Clara-01";
        const std::string second = "Troca-Clara-02";
        const std::string third = "Emergencia-Troca-03";
        const std::string emergency = "Emergencia-Nova-04";
        Device d;
        QCOMPARE(d.call(F::AtivarSAT, {1, first, kCnpj, kCuf}).at(1), QStringLiteral("04000"));
        // Mode 1 changes with the current activation code: first becomes second, and the next
        // step, with the default emergency code, replaces second with third.
        QCOMPARE(d.call(F::TrocarCodigoDeAtivacao, {first, 1, second, second}).at(1),
                 QStringLiteral("18000"));
        QCOMPARE(changeWithEmergency(d, mfe_emu::kDefaultEmergencyCode, third), QStringLiteral("18000"));
        // The new emergency code takes over from the default before the last change.
        QVERIFY(d.emulator->setEmergencyCode(emergency));
        // second has been replaced, so blocking with it is refused with 16001, while third
        // succeeds with 16000.
        QCOMPARE(d.call(F::BloquearSAT, {second}).at(1), QStringLiteral("16001"));
        QCOMPARE(d.call(F::BloquearSAT, {third}).at(1), QStringLiteral("16000"));
        // The new emergency code is accepted, which shows setEmergencyCode took effect.
        QCOMPARE(changeWithEmergency(d, emergency, first), QStringLiteral("18000"));

        const QByteArray stored = storedBytes(d.path());
        // Finding the CNPJ shows the bytes really hold the device's data, so the absence checks
        // below cannot pass on an empty read.
        QVERIFY(stored.contains(QByteArray::fromStdString(kCnpj)));  // the bytes are the device's
        for (const std::string& code : {first, second, third, emergency})
            QVERIFY2(!stored.contains(QByteArray::fromStdString(code)), code.c_str());
    }

    void eachDeviceHasItsOwnSalt() {
        Device a;
        Device b;
        a.activate();
        b.activate();
        const mfe_emu::DeviceState sa = a.emulator->state();
        const mfe_emu::DeviceState sb = b.emulator->state();
        // A salt of size 16 and a 64-character hash, the hex length of a 32-byte SHA-256 digest.
        QCOMPARE(sa.salt.size(), std::size_t(16));
        QCOMPARE(sa.activationHash.size(), std::size_t(64));
        QVERIFY(sa.salt != sb.salt);
        QVERIFY(sa.activationHash != sb.activationHash);  // the same code, hashed differently
        // Both devices start from the same default emergency code, so differing hashes again show
        // the salt is per device.
        QVERIFY(sa.emergencyHash != sb.emergencyHash);
        // The check is by hash: a code that only has the right prefix, and the empty string, are
        // both rejected.
        QVERIFY(sa.activationCodeIs(kCode));
        QVERIFY(!sa.activationCodeIs(kCode + "9"));
        QVERIFY(!sa.activationCodeIs(std::string()));
    }

    void logNeverHoldsACode() {
        const std::string wrong = "Codigo-Errado-77";
        const std::string novo = "Codigo-Novo-78";
        Device d;
        d.sell();
        // Both wrong attempts are logged, giving the log lines that could carry the codes.
        d.call(F::BloquearSAT, {wrong});
        d.call(F::TrocarCodigoDeAtivacao, {wrong, 2, novo, novo});  // wrong emergency code
        // After this change novo is the activation code, which is why it opens ExtrairLogs below.
        QCOMPARE(changeWithEmergency(d, mfe_emu::kDefaultEmergencyCode, novo), QStringLiteral("18000"));
        const QStringList extracted = d.call(F::ExtrairLogs, {novo});
        QCOMPARE(extracted.at(1), QStringLiteral("15000"));
        // Field 5 holds the extracted log in base64; the in-memory lines are appended so both
        // copies are searched.
        QByteArray log = QByteArray::fromBase64(extracted.value(5).toLatin1());
        for (const std::string& line : d.emulator->logLines()) log += QByteArray::fromStdString(line) + '\n';
        // The refusal line must be present, so the log is known to cover the failed change whose
        // codes must not appear.
        QVERIFY(log.contains("Troca de código recusada"));
        for (const std::string& code : {kCode, wrong, novo, std::string(mfe_emu::kDefaultEmergencyCode)})
            QVERIFY2(!log.contains(QByteArray::fromStdString(code)), code.c_str());
    }

    // The factory emergency code comes from the variable when it holds a code of the right shape.
    void emergencyCodeFromTheVariable_data() {
        QTest::addColumn<std::optional<QByteArray>>("variable");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("changed");
        const QString standard = QString::fromLatin1(mfe_emu::kDefaultEmergencyCode);
        // The refused column holds a code that must fail; with the variable unset the default is
        // the one accepted.
        QTest::newRow("unset") << std::optional<QByteArray>() << standard << QStringLiteral("Outra-Emerg-1")
                               << false;
        QTest::newRow("set") << std::optional<QByteArray>("Variavel-Emerg-1")
                             << QStringLiteral("Variavel-Emerg-1") << standard << true;
        // Five characters are too short, so the default stays and the value itself is refused, as
        // is the empty string in the next row.
        QTest::newRow("too short, ignored")
            << std::optional<QByteArray>("curto") << standard << QStringLiteral("curto") << false;
        QTest::newRow("empty, ignored")
            << std::optional<QByteArray>("") << standard << QStringLiteral("") << false;
    }
    void emergencyCodeFromTheVariable() {
        QFETCH(std::optional<QByteArray>, variable);
        QFETCH(QString, accepted);
        QFETCH(QString, refused);
        QFETCH(bool, changed);
        // optional lets the device be built inside the scope where the variable is set and used
        // after that scope has restored it.
        std::optional<Device> d;
        {
            const ScopedVariable set(mfe_emu::kEmergencyCodeVariable, variable);
            d.emplace();
        }
        // Fixed when the device was made: the variable no longer matters.
        const ScopedVariable other(mfe_emu::kEmergencyCodeVariable, QByteArray("Depois-Emerg-9"));
        d->activate();
        // emergencyCodeChanged is true only in the row where the variable supplied the code.
        QCOMPARE(d->emulator->state().emergencyCodeChanged, changed);
        QCOMPARE(changeWithEmergency(*d, refused.toStdString(), "Novo-Codigo-1"), QStringLiteral("18002"));
        QCOMPARE(changeWithEmergency(*d, accepted.toStdString(), "Novo-Codigo-1"), QStringLiteral("18000"));
    }

    void factoryResetTakesTheVariableAgain() {
        Device d;
        const ScopedVariable set(mfe_emu::kEmergencyCodeVariable, QByteArray("Reset-Emerg-5"));
        // The reset reads the variable again, so a value set after the device was built replaces
        // the default.
        d.emulator->factoryReset();
        d.activate();
        QCOMPARE(changeWithEmergency(d, mfe_emu::kDefaultEmergencyCode, "Novo-Codigo-1"),
                 QStringLiteral("18002"));
        QCOMPARE(changeWithEmergency(d, "Reset-Emerg-5", "Novo-Codigo-1"), QStringLiteral("18000"));
    }

    void setEmergencyCodeRefusesBadShapes_data() {
        QTest::addColumn<QString>("code");
        // Every refused shape must leave the default emergency code working, as the change below
        // checks.
        QTest::newRow("empty") << QString();
        QTest::newRow("7 characters") << QStringLiteral("1234567");
        QTest::newRow("33 characters") << QString(33, u'x');
    }
    void setEmergencyCodeRefusesBadShapes() {
        QFETCH(QString, code);
        Device d;
        d.activate();
        QVERIFY(!d.emulator->setEmergencyCode(code.toStdString()));
        QCOMPARE(changeWithEmergency(d, mfe_emu::kDefaultEmergencyCode, "Novo-Codigo-1"),
                 QStringLiteral("18000"));
    }

    // A file written before the codes were hashed holds them in the clear: they keep working and
    // leave the file when it is opened.
    void clearCodesOfAnOlderFileAreHashed() {
        // The file is built by hand in WAL mode, with the estado table holding both codes as plain
        // rows the emulator must still read.
        const std::string oldCode = "Antigo-Ativa-11";
        const std::string oldEmergency = "Antiga-Emerg-22";
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("old.sqlite")).toStdString();
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            exec(db, "PRAGMA journal_mode=WAL");
            exec(db, "CREATE TABLE estado(chave TEXT PRIMARY KEY, valor BLOB NOT NULL)");
            const std::string insert = "INSERT INTO estado VALUES('ativado','1'),('cnpj_contribuinte','" +
                                       kCnpj + "'),('cuf','" + std::to_string(kCuf) +
                                       "'),('codigo_ativacao','" + oldCode + "'),('codigo_emergencia','" +
                                       oldEmergency + "')";
            exec(db, insert.c_str());
            sqlite3_close(db);
        }
        // The clear code is on disk before the emulator opens the file, so its absence later shows
        // the emulator removed it.
        QVERIFY(storedBytes(path).contains(QByteArray::fromStdString(oldCode)));

        {
            // Scoped so the emulator closes the file before it is reopened directly with SQLite
            // below.
            mfe_emu::Emulator device(path);
            QVERIFY(device.state().emergencyCodeChanged);
            // Answers begin with the session as six digits and a separator, as in
            // "000001|16000|...", so substr(7, 5) is the result code.
            QCOMPARE(device.call(F::BloquearSAT, 1, {oldCode}).text.substr(7, 5), std::string("16000"));
            // The stored clear emergency code still works and makes kCode the activation code,
            // which the unlock then uses.
            QCOMPARE(
                device.call(F::TrocarCodigoDeAtivacao, 2, {oldEmergency, 2, kCode, kCode}).text.substr(7, 5),
                std::string("18000"));
            QCOMPARE(device.call(F::DesbloquearSAT, 3, {kCode}).text.substr(7, 5), std::string("17000"));
            const QByteArray stored = storedBytes(path);
            QVERIFY(stored.contains(QByteArray::fromStdString(kCnpj)));
            QVERIFY(!stored.contains(QByteArray::fromStdString(oldCode)));
            QVERIFY(!stored.contains(QByteArray::fromStdString(oldEmergency)));
        }
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        // Rows under the old key names must be gone entirely, not merely hold hashes.
        QCOMPARE(sqlite3_prepare_v2(
                     db, "SELECT COUNT(*) FROM estado WHERE chave IN ('codigo_ativacao','codigo_emergencia')",
                     -1, &q, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(q), SQLITE_ROW);
        const int clearRows = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
        sqlite3_close(db);
        QCOMPARE(clearRows, 0);
    }
};

QTEST_GUILESS_MAIN(TestEmulatorCodes)
#include "test_emulator_codes.moc"
