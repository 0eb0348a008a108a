// What the emulated device signs, checked as a user would with the openssl and xmlsec1 tools:
// CF-e signatures, the QR-code signature, the certificate request and the certificate it takes.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "crypto.h"
#include "emulator_fixture.h"

using namespace emu_test;
using F = mfe_emu::Function;

namespace {

// Base64 uses only ASCII characters, so the Latin-1 conversion keeps every byte of the answer
// field.
QByteArray decode(const QString& base64) {
    return QByteArray::fromBase64(base64.toLatin1());
}

// Runs a tool; true when it ends with exit code 0.
bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    // Merged channels let one readAll after the process ends collect the tool's standard output
    // and its error output together.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A tool that cannot be started, or runs longer than 60 seconds, counts as a failure, and the
    // output is left untouched in that case.
    if (!process.waitForFinished(60000)) return false;
    const QByteArray out = process.readAll();
    if (output) *output = out;
    // A crash counts as a failure even when the reported exit code happens to be 0.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Every file a test writes lives in this directory, and the directory is removed with the struct,
// so the paths handed to the tools stay valid only while the Files object lives.
struct Files {
    QTemporaryDir dir;
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // On an open or short-write failure the path comes back empty; callers pass it on
        // unchecked, so the failure shows up in the tool call that uses it.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }
};

// Both files get fixed names, so a second call on the same Files overwrites them; the tamper check
// relies on this to reuse the directory. The --id-attr option makes xmlsec1 treat the Id attribute
// of infCFe as an XML ID, so the signature's reference to that element resolves.
bool xmlsecVerifies(Files& files, const QByteArray& document, const std::string& certificate) {
    const QString cert = files.write(QStringLiteral("device.pem"), QByteArray::fromStdString(certificate));
    const QString doc = files.write(QStringLiteral("cfe.xml"), document);
    return run(QStringLiteral("xmlsec1"),
               {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"), cert,
                QStringLiteral("--id-attr:Id"), QStringLiteral("infCFe"), doc});
}

// A certificate authority of the test's own and a certificate it issues for a request.
QByteArray issue(Files& files, const QByteArray& csrPem) {
    // All three paths sit in the caller's directory; the "outra chave" case later reads ca.pem
    // back from there.
    const QString ca = files.dir.filePath(QStringLiteral("ca.pem"));
    const QString caKey = files.dir.filePath(QStringLiteral("ca.key"));
    const QString issued = files.dir.filePath(QStringLiteral("issued.pem"));
    // A self-signed authority with a fresh unencrypted 2048-bit RSA key, valid for two days; any
    // failure yields an empty result, which the caller checks.
    if (!run(QStringLiteral("openssl"),
             {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
              QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey,
              QStringLiteral("-out"), ca, QStringLiteral("-subj"), QStringLiteral("/CN=AC de teste"),
              QStringLiteral("-days"), QStringLiteral("2")}))
        return {};
    const QString csr = files.write(QStringLiteral("csr.pem"), csrPem);
    // The request is signed with the authority's key; -CAcreateserial creates the serial file the
    // x509 command needs when none exists yet.
    if (!run(QStringLiteral("openssl"),
             {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr,
              QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), caKey, QStringLiteral("-CAcreateserial"),
              QStringLiteral("-out"), issued, QStringLiteral("-days"), QStringLiteral("30")}))
        return {};
    QFile file(issued);
    // A certificate that cannot be read back also yields an empty array, the same result as a
    // failed tool.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestEmulatorSignature : public QObject {
    Q_OBJECT
private slots:
    // Each CF-e the device returns verifies with its certificate; one changed character in
    // infCFe breaks the signature.
    void signedDocumentsVerify_data() {
        // The kind selects which answer's document is verified: the sale itself, its cancellation,
        // or the end-to-end test.
        QTest::addColumn<QString>("kind");
        QTest::newRow("venda") << QStringLiteral("venda");
        QTest::newRow("cancelamento") << QStringLiteral("cancelamento");
        QTest::newRow("teste fim a fim") << QStringLiteral("teste");
    }
    void signedDocumentsVerify() {
        QFETCH(QString, kind);
        Device d;
        // The sale answer carries the signed document in field 6 and the sale's key in field 8.
        QStringList f = d.sell();
        QString document = f.value(6);
        if (kind == u"cancelamento") {
            // The cancellation takes the sale's key both as a parameter and inside the
            // cancellation XML built from it.
            f = d.call(F::CancelarUltimaVenda,
                       {kCode, f.value(8).toStdString(), cancellationXml(f.value(8).toStdString())});
            document = f.value(6);
        } else if (kind == u"teste") {
            f = d.call(F::TesteFimAFim, {kCode, defaultSale()});
            // The end-to-end test answer carries its document in field 5, not 6 like the other
            // two.
            document = f.value(5);
        }
        // All three kinds must answer with a code in field 1 ending in 000; on failure the message
        // shows the first 300 characters of the joined answer.
        QVERIFY2(f.value(1).endsWith(u"000"), qPrintable(f.join(u'|').left(300)));
        const QByteArray xml = decode(document);
        // The signature must be enveloped in the document with the XML-DSig namespace declared on
        // it.
        QVERIFY(xml.contains("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));

        Files files;
        const std::string certificate = d.emulator->certificate();
        QVERIFY(xmlsecVerifies(files, xml, certificate));

        QByteArray tampered = xml;
        // indexOf gives -1 when the tag is absent, so at would be 5; requiring more than 6 rejects
        // that case.
        const qsizetype at = tampered.indexOf("<vCFe>") + 6;
        QVERIFY(at > 6);
        // Flipping between 9 and 8 changes the first character of the total whatever digit it was.
        tampered[at] = tampered[at] == '9' ? '8' : '9';
        // The same Files is reused, so cfe.xml is overwritten with the altered document while the
        // certificate file stays.
        QVERIFY(!xmlsecVerifies(files, tampered, certificate));
    }

    void qrCodeSignatureVerifies() {
        Device d;
        const QStringList f = d.sell();
        // Key, emission time, total, customer and the commercial application's signature.
        const QByteArray data = f.value(8).mid(3).toLatin1() + f.value(7).toLatin1() + f.value(9).toLatin1() +
                                f.value(10).toLatin1() + QByteArray::fromStdString(kSignature);
        Files files;
        const QString cert =
            files.write(QStringLiteral("device.pem"), QByteArray::fromStdString(d.emulator->certificate()));
        QByteArray publicKey;
        // The public key is taken from the device certificate as PEM and written to its own file,
        // because dgst -verify wants a key, not a certificate.
        QVERIFY(run(QStringLiteral("openssl"),
                    {QStringLiteral("x509"), QStringLiteral("-in"), cert, QStringLiteral("-pubkey"),
                     QStringLiteral("-noout")},
                    &publicKey));
        // The files are written while the list is built, so every path in it already exists when
        // the first verification runs.
        const QStringList verify = {QStringLiteral("dgst"),
                                    QStringLiteral("-sha256"),
                                    QStringLiteral("-verify"),
                                    files.write(QStringLiteral("pub.pem"), publicKey),
                                    QStringLiteral("-signature"),
                                    files.write(QStringLiteral("qr.sig"), decode(f.value(11))),
                                    files.write(QStringLiteral("qr.txt"), data)};
        // dgst -sha256 -verify checks the decoded field-11 signature against the SHA-256 digest of
        // the rebuilt text.
        QVERIFY(run(QStringLiteral("openssl"), verify));
        // Rewriting qr.txt at the same path lets the unchanged argument list check the text with
        // one extra byte, which must fail.
        files.write(QStringLiteral("qr.txt"), data + "x");
        QVERIFY(!run(QStringLiteral("openssl"), verify));
    }

    // The homologation application of the public developer documents: its literal signAC goes
    // with its software house, in the test environment only; other signatures keep their shape.
    void homologationSignature_data() {
        QTest::addColumn<int>("environment");
        QTest::addColumn<QString>("softwareHouse");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("association");
        QTest::addColumn<QString>("sale");
        const QString literal = QString::fromLatin1(mfe_emu::kHomologationSignature);
        const QString sh = QString::fromStdString(kShCnpj);
        const QString longSignature = QString::fromStdString(kSignature);
        // Only this row pairs the literal with its software house in the test environment, and
        // only it both associates (13000) and sells (06000) among the literal rows.
        QTest::newRow("testes, par de homologação")
            << int(mfe_emu::kTests) << sh << literal << QStringLiteral("13000") << QStringLiteral("06000");
        QTest::newRow("testes, outra software house")
            << int(mfe_emu::kTests) << QString::fromStdString(kOtherCnpj) << literal
            << QStringLiteral("13003") << QStringLiteral("06003");
        // The literal in lower case is refused, so the match is case-sensitive.
        QTest::newRow("testes, outra grafia") << int(mfe_emu::kTests) << sh << literal.toLower()
                                              << QStringLiteral("13003") << QStringLiteral("06003");
        // One trailing character is refused, so the literal must match exactly, not as a prefix.
        QTest::newRow("testes, texto a mais") << int(mfe_emu::kTests) << sh << literal + u'.'
                                              << QStringLiteral("13003") << QStringLiteral("06003");
        // The same pair that works in tests is refused in production.
        QTest::newRow("produção, par de homologação") << int(mfe_emu::kProduction) << sh << literal
                                                      << QStringLiteral("13003") << QStringLiteral("06003");
        // An ordinary long signature is still accepted in production and sells.
        QTest::newRow("produção, assinatura de 344 caracteres")
            << int(mfe_emu::kProduction) << sh << longSignature << QStringLiteral("13000")
            << QStringLiteral("06000");
    }
    void homologationSignature() {
        QFETCH(int, environment);
        QFETCH(QString, softwareHouse);
        QFETCH(QString, signature);
        QFETCH(QString, association);
        QFETCH(QString, sale);
        Device d;
        // The environment is set before activation, so activation, association and sale all run in
        // it.
        d.emulator->setEnvironment(static_cast<mfe_emu::Environment>(environment));
        const std::string taxpayer = mfe_emu::kHomologationTaxpayer;
        QCOMPARE(d.call(F::AtivarSAT, {1, kCode, taxpayer, mfe_emu::kHomologationUf}).at(1),
                 QStringLiteral("04000"));
        // The association parameter is the software house CNPJ followed by the taxpayer CNPJ;
        // value(1) gives an empty string, not an assertion, if the answer is short.
        QCOMPARE(d.call(F::AssociarAssinatura,
                        {kCode, softwareHouse.toStdString() + taxpayer, signature.toStdString()})
                     .value(1),
                 association);

        std::string document = homologationSale();
        const std::string literal = mfe_emu::kHomologationSignature;
        // Only the first occurrence of each is replaced; the sale must contain both the literal
        // and kShCnpj, and it then carries the row's own pair.
        document.replace(document.find(literal), literal.size(), signature.toStdString());
        document.replace(document.find(kShCnpj), kShCnpj.size(), softwareHouse.toStdString());
        const QStringList f = d.call(F::EnviarDadosVenda, {kCode, document});
        QCOMPARE(f.value(1), sale);
        // Only an accepted sale carries a document to inspect.
        if (sale != u"06000") return;
        const QByteArray xml = decode(f.value(6));
        QVERIFY(xml.contains("<signAC>" + signature.toUtf8() + "</signAC>"));
        // The tpAmb element holds the environment's integer value, the same one handed to
        // setEnvironment.
        QVERIFY(xml.contains("<tpAmb>" + QByteArray::number(environment) + "</tpAmb>"));
        Files files;
        QVERIFY(xmlsecVerifies(files, xml, d.emulator->certificate()));
    }

    // A device associated with the homologation signature in tests sells no more once it is
    // put in production.
    void homologationAssociationEndsWithTheTestEnvironment() {
        Device d;
        const std::string taxpayer = mfe_emu::kHomologationTaxpayer;
        d.call(F::AtivarSAT, {1, kCode, taxpayer, mfe_emu::kHomologationUf});
        QCOMPARE(d.call(F::AssociarAssinatura,
                        {kCode, kShCnpj + taxpayer, std::string(mfe_emu::kHomologationSignature)})
                     .value(1),
                 QStringLiteral("13000"));
        // The association made in tests stays stored; only the environment changes between the two
        // sales.
        d.emulator->setEnvironment(mfe_emu::kProduction);
        QCOMPARE(d.call(F::EnviarDadosVenda, {kCode, homologationSale()}).value(1), QStringLiteral("06004"));
        d.emulator->setEnvironment(mfe_emu::kTests);
        // Back in tests the same sale is accepted again, so the refusal follows the current
        // environment, not a lost association.
        QCOMPARE(d.call(F::EnviarDadosVenda, {kCode, homologationSale()}).value(1), QStringLiteral("06000"));
    }

    // The request of an ICP-Brasil activation (2) and of a renewal (3) is a signed PKCS#10
    // request; the device takes a certificate issued for it and nothing else.
    void certificateRequestAndCertificate_data() {
        QTest::addColumn<int>("subComando");
        QTest::addColumn<QString>("offered");  // "emitido", "outra chave", "lixo"
        QTest::addColumn<QString>("code");
        QTest::newRow("activation, issued") << 2 << QStringLiteral("emitido") << QStringLiteral("05000");
        QTest::newRow("activation, other key")
            << 2 << QStringLiteral("outra chave") << QStringLiteral("05003");
        QTest::newRow("activation, not a certificate")
            << 2 << QStringLiteral("lixo") << QStringLiteral("05003");
        QTest::newRow("renewal, issued") << 3 << QStringLiteral("emitido") << QStringLiteral("05000");
    }
    void certificateRequestAndCertificate() {
        QFETCH(int, subComando);
        QFETCH(QString, offered);
        QFETCH(QString, code);
        Device d;
        // A renewal needs a device that is already activated; the activation rows start from a
        // fresh one.
        if (subComando == 3) d.activate();
        const QStringList f = d.call(F::AtivarSAT, {subComando, kCode, kCnpj, kCuf});
        // Both subcommands answer 04006 and carry the base64 request in field 5.
        QCOMPARE(f.value(1), QStringLiteral("04006"));
        const QByteArray csr = decode(f.value(5));
        Files files;
        const QString csrPath = files.write(QStringLiteral("request.pem"), csr);
        // req -verify checks that the request is signed by the key whose public part it contains.
        QVERIFY(run(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-in"), csrPath,
                                                QStringLiteral("-verify"), QStringLiteral("-noout")}));

        const QByteArray issued = issue(files, csr);
        QVERIFY(!issued.isEmpty());
        QByteArray certificate = issued;
        if (offered == u"outra chave") {
            // The authority's own certificate is a valid certificate, but for a key other than the
            // request's, so it must be refused.
            QFile ca(files.dir.filePath(QStringLiteral("ca.pem")));
            QVERIFY(ca.open(QIODevice::ReadOnly));
            certificate = ca.readAll();
        } else if (offered == u"lixo") {
            // Bytes that are no PEM certificate at all, refused with the same code as a wrong key.
            certificate = QByteArray("TUZFIGVtdWxhZG8=");
        }
        const QStringList answer =
            d.call(F::ComunicarCertificadoICPBRASIL, {kCode, certificate.toStdString()});
        QCOMPARE(answer.value(1), code);
        if (code != u"05000") return;
        // From now on the device signs with the issued certificate.
        QCOMPARE(QByteArray::fromStdString(d.emulator->certificate()), issued);
        // A sale needs an association; its answer is not checked here.
        d.call(F::AssociarAssinatura, {kCode, kShCnpj + kCnpj, kSignature});
        const QStringList sale = d.call(F::EnviarDadosVenda, {kCode, defaultSale()});
        QCOMPARE(sale.value(1), QStringLiteral("06000"));
        // The sale is verified against the issued certificate itself, not against what the device
        // reports.
        QVERIFY(xmlsecVerifies(files, decode(sale.value(6)), issued.toStdString()));
    }

    // The key and the certificate stay with the device and change with a factory reset.
    void identityLastsUntilFactoryReset() {
        Device d;
        const std::string first = d.emulator->certificate();
        QVERIFY(first.starts_with("-----BEGIN CERTIFICATE-----"));
        // A second Emulator opened on the same database reports the same certificate, so the
        // identity is stored rather than made per instance.
        QCOMPARE(mfe_emu::Emulator(d.path()).certificate(), first);
        d.emulator->factoryReset();
        // After a factory reset the device reports a different certificate.
        QVERIFY(d.emulator->certificate() != first);
    }
};

QTEST_GUILESS_MAIN(TestEmulatorSignature)
#include "test_emulator_signature.moc"
