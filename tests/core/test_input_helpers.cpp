#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/input_helpers.h"

class TestInputHelpers : public QObject {
    Q_OBJECT
private slots:
    void cnpj_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "11222333000181" << true;
        QTest::newRow("valid, first digit from r < 2") << "11444777000161" << true;
        QTest::newRow("valid, second digit 0") << "34028316000103" << true;
        QTest::newRow("equal digits with matching check digits") << "11111111111111" << false;
        QTest::newRow("all zeros") << "00000000000000" << false;
        QTest::newRow("13 digits") << "1122233300018" << false;
        QTest::newRow("15 digits") << "112223330001810" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("masked") << "11.222.333/0001-81" << false;
        QTest::newRow("letter among the first 13") << "1122233300A181" << false;
        QTest::newRow("letter as last digit") << "1122233300018X" << false;
        QTest::newRow("blank inside") << "11222333 00181" << false;
        QTest::newRow("wrong first check digit") << "11222333000191" << false;
        QTest::newRow("wrong second check digit") << "11222333000182" << false;
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("١١٢٢٢٣٣٣٠٠٠١٨١") << false;
    }
    void cnpj() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isCNPJ(text), valid);
    }

    void readsFileWithoutLineBreaks_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("three CRLF lines") << QByteArray("um\r\ndois\r\ntres\r\n") << QByteArray("umdoistres");
        QTest::newRow("three LF lines, no final break")
            << QByteArray("um\ndois\ntres") << QByteArray("umdoistres");
        QTest::newRow("bytes above 0x7F unchanged")
            << QByteArray("Ativa\xE7\xE3o\r\n\x80\xFF\x81") << QByteArray("Ativa\xE7\xE3o\x80\xFF\x81");
        QTest::newRow("lone CR, blanks and tabs") << QByteArray(" a\rb\t\r\n") << QByteArray(" ab\t");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
    }
    void readsFileWithoutLineBreaks() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        QFile file(dir.filePath("assinatura.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        FileReadStatus status = FileReadStatus::Missing;
        QCOMPARE(readFileWithoutLineBreaks(file.fileName(), &status), expected);
        QCOMPARE(status, FileReadStatus::Ok);
    }

    void missingFile() {
        QTemporaryDir dir;
        FileReadStatus status = FileReadStatus::Ok;
        QCOMPARE(readFileWithoutLineBreaks(dir.filePath("nada.txt"), &status), QByteArray());
        QCOMPARE(status, FileReadStatus::Missing);
        status = FileReadStatus::Ok;
        QCOMPARE(readFileWithoutLineBreaks(dir.path(), &status), QByteArray());
        QCOMPARE(status, FileReadStatus::Missing);
        QCOMPARE(fileMissingMessage("C:\\x.txt"), QStringLiteral("Arquivo: C:\\x.txt não foi encontrado!"));
        QCOMPARE(fileUnreadableMessage("C:\\x.txt"),
                 QStringLiteral("Erro ao tentar acessar o arquivo: C:\\x.txt"));
    }

    void formatsXml_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("nesting")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe "
               "versao=\"0.07\"><ide><cUF>35</cUF></ide>"
               "<emit/></infCFe></CFe>"
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CFe>\r\n  <infCFe versao=\"0.07\">\r\n"
               "    <ide>\r\n      <cUF>35</cUF>\r\n    </ide>\r\n    <emit/>\r\n  </infCFe>\r\n</CFe>\r\n";
        QTest::newRow("existing indentation replaced, no declaration") << "<a>\n\t\t<b>x</b>\n</a>\n"
                                                                       << "<a>\r\n  <b>x</b>\r\n</a>\r\n";
        QTest::newRow("namespaces and escapes kept")
            << "<CFe xmlns=\"http://www.fazenda.sp.gov.br/sat\"><x a=\"&quot;&amp;\">1 &lt; 2 &amp; "
               "ç</x></CFe>"
            << "<CFe xmlns=\"http://www.fazenda.sp.gov.br/sat\">\r\n  <x a=\"&quot;&amp;\">1 &lt; 2 &amp; "
               "ç</x>\r\n"
               "</CFe>\r\n";
        QTest::newRow("line break inside text untouched") << "<a><b>um\ndois</b></a>"
                                                          << "<a>\r\n  <b>um\ndois</b>\r\n</a>\r\n";
        QTest::newRow("comment") << "<a><!-- c\nd --><b/></a>"
                                 << "<a>\r\n  <!-- c\nd -->\r\n  <b/>\r\n</a>\r\n";
    }
    void formatsXml() {
        QFETCH(QString, xml);
        QFETCH(QString, formatted);
        QString error;
        const auto result = FormatXMLString(xml, &error);
        QVERIFY2(result.has_value(), qPrintable(error));
        QCOMPARE(*result, formatted);
    }

    void malformedXml_data() {
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << "";
        QTest::newRow("plain text") << "999|erro";
        QTest::newRow("unclosed element") << "<a><b></a>";
        QTest::newRow("two roots") << "<a/><b/>";
    }
    void malformedXml() {
        QFETCH(QString, xml);
        QString error;
        QVERIFY(!FormatXMLString(xml, &error).has_value());
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInputHelpers)
#include "test_input_helpers.moc"
