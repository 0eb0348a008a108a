// The emulated device's documents, status, log, memory and fault modes.

#include <QDate>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include "access_key.h"
#include "core/response_fields.h"
#include "crypto.h"
#include "emulator_fixture.h"
#include "support/file_modes.h"
#include "text_utils.h"
#include "xml_tree.h"

using namespace emu_test;
using F = mfe_emu::Function;

namespace {

// Gives an empty string when the base64 is invalid, so a bad field makes later comparisons fail
// rather than crash.
QString decode(const QString& base64) {
    const auto bytes = mfe_emu::base64::decode(base64.toStdString());
    return bytes ? QString::fromUtf8(bytes->data(), qsizetype(bytes->size())) : QString();
}

// The text of the first element of that name in the document, "" when there is none.
QString elementText(const QString& xml, const QString& name) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == name) return reader.readElementText();
    }
    return {};
}

// Empty when the element or the attribute is missing; only the first element of that name is
// looked at.
QString attributeOf(const QString& xml, const QString& element, const QString& attribute) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == element)
            return reader.attributes().value(attribute).toString();
    }
    return {};
}

// n distinct attributes: a0="1" a1="1" ...
QString attributes(int n) {
    QString out;
    // Each attribute carries its own leading space, so the result can follow an element name
    // directly.
    for (int i = 0; i < n; ++i) out += QStringLiteral(" a%1=\"1\"").arg(i);
    return out;
}

// Reads to the end; any syntax error sets hasError.
bool wellFormed(const QString& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) reader.readNext();
    return !reader.hasError();
}

}  // namespace

class TestEmulatorDevice : public QObject {
    Q_OBJECT
private slots:
    void accessKeyCheckDigit_data() {
        QTest::addColumn<QString>("digits43");
        QTest::addColumn<int>("expected");
        // Sums by hand: weights 2..9 from the right.
        QTest::newRow("all zeros") << QString(43, u'0') << 0;
        QTest::newRow("last digit 1") << QString(42, u'0') + u'1' << 9;          // 1*2 = 2 -> 11-2
        QTest::newRow("remainder 1 gives 0") << QString(42, u'0') + u'6' << 0;   // 12 % 11 = 1
        QTest::newRow("remainder 10 gives 1") << QString(42, u'0') + u'5' << 1;  // 10 % 11 = 10
        // The 1 sits eighth from the right, weight 9: sum 9, and 11 - 9 = 2.
        QTest::newRow("weight 9") << QString(35, u'0') + u'1' + QString(7, u'0') << 2;
        // Ninth from the right the weight is back to 2: sum 2, and 11 - 2 = 9.
        QTest::newRow("weights repeat after 9") << QString(34, u'0') + u'1' + QString(8, u'0') << 9;
    }
    void accessKeyCheckDigit() {
        QFETCH(QString, digits43);
        QFETCH(int, expected);
        // Independent check: modulo 11 with weights 2..9 from the right.
        int sum = 0;
        // i counts positions from the right, so the weight 2 + i % 8 runs 2..9 and starts over.
        for (int i = 0; i < 43; ++i) sum += digits43.at(42 - i).digitValue() * (2 + i % 8);
        const int rest = sum % 11;
        // Remainders 0 and 1 give check digit 0; any other gives 11 minus the remainder.
        QCOMPARE(rest < 2 ? 0 : 11 - rest, expected);
        QCOMPARE(mfe_emu::access_key::checkDigit(digits43.toStdString()), expected);
    }

    void accessKeyOfASale() {
        Device d;
        const QStringList fields = d.sell();
        // Field 8 is the Id: "CFe" followed by the 44-digit key.
        const QString id = fields.value(8);
        QVERIFY(id.startsWith(u"CFe"));
        const QString key = id.mid(3);
        QCOMPARE(key.size(), 44);
        QVERIFY(mfe_emu::access_key::isValid(key.toStdString()));
        // The key starts with the activation's cUF, kCuf here.
        QCOMPARE(key.left(2), QStringLiteral("23"));
        QCOMPARE(key.mid(2, 4), fields.value(7).mid(2, 4));  // AAMM of the emission
        // Positions 6-19 hold the taxpayer CNPJ, 20-21 a fixed 59, 22-30 the serial number and
        // 31-36 the CFe number, 000001 for the first sale.
        QCOMPARE(key.mid(6, 14), QString::fromStdString(kCnpj));
        QCOMPARE(key.mid(20, 2), QStringLiteral("59"));
        QCOMPARE(key.mid(22, 9), QString::fromLatin1(mfe_emu::kDefaultSerialNumber));
        QCOMPARE(key.mid(31, 6), QStringLiteral("000001"));
    }

    void cnpjAndCpf_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("valid");
        QTest::newRow("cnpj") << QString::fromStdString(kCnpj) << true;
        QTest::newRow("cnpj other") << QStringLiteral("60701190000104") << true;
        QTest::newRow("cnpj wrong digit") << QStringLiteral("11222333000182") << false;
        QTest::newRow("cnpj all equal") << QStringLiteral("11111111111111") << false;
        QTest::newRow("cnpj short") << QStringLiteral("1122233300018") << false;
        QTest::newRow("cpf") << QStringLiteral("52998224725") << true;
        QTest::newRow("cpf wrong digit") << QStringLiteral("52998224724") << false;
    }
    void cnpjAndCpf() {
        QFETCH(QString, digits);
        QFETCH(bool, valid);
        const std::string d = digits.toStdString();
        // Eleven digits are checked as a CPF and any other length as a CNPJ, so the 13-digit row
        // must fail the CNPJ check.
        QCOMPARE(d.size() == 11 ? mfe_emu::text::isCpf(d) : mfe_emu::text::isCnpj(d), valid);
    }

    void base64RoundTrip() {
        std::string all;
        for (int b = 0; b < 256; ++b) all += char(b);
        // Lengths 1, 2 and 3 give two, one and no padding characters; 255 and 256 cover longer
        // runs holding every byte value.
        for (std::size_t n : {0u, 1u, 2u, 3u, 255u, 256u}) {
            const std::string piece = all.substr(0, n);
            const std::string encoded = mfe_emu::base64::encode(piece);
            QCOMPARE(QByteArray::fromStdString(encoded), QByteArray::fromStdString(piece).toBase64());
            // value_or("x") turns a failed decode into a string that matches no piece, the empty
            // one included.
            QCOMPARE(mfe_emu::base64::decode(encoded).value_or("x"), piece);
        }
        // '$' is outside the alphabet, and three characters are not a whole group of four.
        QVERIFY(!mfe_emu::base64::decode("ab$d"));
        QVERIFY(!mfe_emu::base64::decode("abc"));
    }

    void xmlReader_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("valor");  // text of Valor, or "!" when the document must be refused
        QTest::newRow("entities")
            << QStringLiteral("<?xml version=\"1.0\"?><a><Valor>x &lt;&amp;&gt; &#233;&#xE9;</Valor></a>")
            << QStringLiteral("x <&> éé");
        // The "]]>" in the text is split across two CDATA sections and must come back joined.
        QTest::newRow("split cdata") << QStringLiteral("<a><Valor><![CDATA[a]]]]><![CDATA[>b]]></Valor></a>")
                                     << QStringLiteral("a]]>b");
        QTest::newRow("comment and attribute")
            << QStringLiteral("<a x='1'><!--int--><Valor>5</Valor></a>") << QStringLiteral("5");
        QTest::newRow("unclosed") << QStringLiteral("<a><Valor>5</a>") << QStringLiteral("!");
        QTest::newRow("bare ampersand")
            << QStringLiteral("<a><Valor>a & b</Valor></a>") << QStringLiteral("!");
        QTest::newRow("two roots") << QStringLiteral("<a/><b/>") << QStringLiteral("!");
        QTest::newRow("bare less-than")
            << QStringLiteral("<a><Valor>a < b</Valor></a>") << QStringLiteral("!");
        QTest::newRow("as many attributes as allowed")
            << QStringLiteral("<a %1><Valor>5</Valor></a>").arg(attributes(mfe_emu::xml::kMaxAttributes))
            << QStringLiteral("5");
        QTest::newRow("one attribute too many")
            << QStringLiteral("<a><Valor %1>5</Valor></a>").arg(attributes(mfe_emu::xml::kMaxAttributes + 1))
            << QStringLiteral("!");
        // Because the quoted '>' does not end the tag, x counts as an attribute and the total is
        // one past the limit.
        QTest::newRow("quoted '>' does not end the tag") << QStringLiteral("<a><Valor x='>' %1>5</Valor></a>")
                                                                .arg(attributes(mfe_emu::xml::kMaxAttributes))
                                                         << QStringLiteral("!");
        // Equals signs outside tags must not be counted as attributes.
        QTest::newRow("'=' in text and comments is not an attribute")
            << QStringLiteral("<a><!-- %1 --><Valor>%1</Valor></a>").arg(QString(1000, u'='))
            << QString(1000, u'=');
        // An internal DTD subset is refused even though the rest of the document is well formed.
        QTest::newRow("internal DTD subset")
            << QStringLiteral("<!DOCTYPE a [<!ATTLIST a x CDATA 'y'>]><a><Valor>5</Valor></a>")
            << QStringLiteral("!");
    }
    void xmlReader() {
        QFETCH(QString, document);
        QFETCH(QString, valor);
        const auto parsed = mfe_emu::xml::parse(document.toStdString());
        if (valor == u"!") {
            // A refusal must give no root and a non-empty error message.
            QVERIFY(!parsed.root);
            QVERIFY(!parsed.error.empty());
            return;
        }
        QVERIFY2(parsed.root, parsed.error.c_str());
        QCOMPARE(QString::fromStdString(parsed.root->childText("Valor")), valor);
    }

    void saleDocumentIsComputedFromTheItems() {
        Device d;
        d.associate();
        const std::string sale = saleXml(item(1, "Pão de queijo", "3.0000", "2.500") +
                                             item(2, "Café", "2.5000", "4.10", "<vDesc>0.25</vDesc>"),
                                         "50.00");
        // Item 2 carries a 0.25 discount inside prod through extraProd, and the sale is paid with
        // 50.00.
        const QStringList f = d.call(F::EnviarDadosVenda, {kCode, sale});
        QCOMPARE(f.size(), 12);
        QCOMPARE(f.at(1), QStringLiteral("06000"));
        QCOMPARE(f.at(2), QStringLiteral("0000"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{14}$")).match(f.at(7)).hasMatch());
        // 3 x 2.50 = 7.50; 2.5 x 4.10 = 10.25 - 0.25 = 10.00
        QCOMPARE(f.at(9), QStringLiteral("17.50"));
        // Field 11 is 344 characters and, below, must equal assinaturaQRCODE in the document.
        QCOMPARE(f.at(11).size(), 344);

        const QString cfe = decode(f.at(6));
        QVERIFY(wellFormed(cfe));
        // The document's Id must be the same text as field 8.
        QCOMPARE(attributeOf(cfe, QStringLiteral("infCFe"), QStringLiteral("Id")), f.at(8));
        QCOMPARE(elementText(cfe, QStringLiteral("nCFe")), QStringLiteral("000001"));
        QCOMPARE(elementText(cfe, QStringLiteral("dEmi")) + elementText(cfe, QStringLiteral("hEmi")),
                 f.at(7));
        // elementText takes the first xProd, item 1's, whose accented text must survive.
        QCOMPARE(elementText(cfe, QStringLiteral("xProd")), QStringLiteral("Pão de queijo"));
        QCOMPARE(elementText(cfe, QStringLiteral("vProd")), QStringLiteral("7.50"));
        QCOMPARE(elementText(cfe, QStringLiteral("vCFe")), QStringLiteral("17.50"));
        // Change is payment minus total: 50.00 - 17.50 = 32.50.
        QCOMPARE(elementText(cfe, QStringLiteral("vTroco")), QStringLiteral("32.50"));
        QCOMPARE(elementText(cfe, QStringLiteral("vICMS")), QStringLiteral("0.90"));  // 12% of 7.50
        QCOMPARE(elementText(cfe, QStringLiteral("nserieSAT")),
                 QString::fromLatin1(mfe_emu::kDefaultSerialNumber));
        QCOMPARE(elementText(cfe, QStringLiteral("assinaturaQRCODE")), f.at(11));
        QVERIFY(cfe.contains(QStringLiteral("<Signature")));

        // The next sale takes the next number.
        const QStringList next = d.call(F::EnviarDadosVenda, {kCode, defaultSale()});
        QCOMPARE(elementText(decode(next.at(6)), QStringLiteral("nCFe")), QStringLiteral("000002"));
    }

    void windows1252SaleBecomesUtf8() {
        Device d;
        d.associate();
        // These bytes cannot be read as UTF-8, so the sale succeeds only if the emulator reads
        // them as Windows-1252 and writes UTF-8.
        std::string sale = saleXml(item(1, "Ma\xE7\xE3", "1", "1.00"));  // "Maçã" in Windows-1252
        const QStringList f = d.call(F::EnviarDadosVenda, {kCode, sale});
        QCOMPARE(f.at(1), QStringLiteral("06000"));
        QCOMPARE(elementText(decode(f.at(6)), QStringLiteral("xProd")), QStringLiteral("Maçã"));
    }

    void customerDocumentAndRejectionMessage() {
        Device d;
        d.associate();
        const QStringList withCpf =
            d.call(F::EnviarDadosVenda, {kCode, saleXml(item(1, "A", "1", "1.00"), "1.00", kShCnpj,
                                                        kSignature, "<dest><CPF>52998224725</CPF></dest>")});
        // Field 10 echoes the customer's CPF.
        QCOMPARE(withCpf.at(10), QStringLiteral("52998224725"));
        const QStringList badCpf =
            d.call(F::EnviarDadosVenda, {kCode, saleXml(item(1, "A", "1", "1.00"), "1.00", kShCnpj,
                                                        kSignature, "<dest><CPF>52998224724</CPF></dest>")});
        // A CPF with a wrong check digit is refused with 06010 and a message in field 3 that names
        // the CPF.
        QCOMPARE(badCpf.at(1), QStringLiteral("06010"));
        QVERIFY(badCpf.at(3).contains(QStringLiteral("CPF")));
    }

    // A rejection may quote the sale; the quote must not add fields.
    void rejectionMessageKeepsTheLayout() {
        Device d;
        d.associate();
        // vUnCom holds a '|' and a newline; a rejection that quoted them unchanged would split
        // into extra fields.
        const QStringList f = d.call(F::EnviarDadosVenda, {kCode, saleXml(item(1, "A", "1", "1|2\n3"))});
        // Six fields, the refusal layout, with nothing added by the quoted value.
        QCOMPARE(f.size(), 6);
        QCOMPARE(f.at(1), QStringLiteral("06010"));
        QVERIFY(f.at(3).contains(QStringLiteral("vUnCom")));
    }

    void deeplyNestedDocumentIsRefused() {
        std::string doc;
        // 1000 nested elements must be refused rather than read.
        for (int i = 0; i < 1000; ++i) doc += "<a>";
        for (int i = 0; i < 1000; ++i) doc += "</a>";
        QVERIFY(!mfe_emu::xml::parse(doc).root);
    }

    void cancellationDocument() {
        Device d;
        const QStringList sale = d.sell();
        const std::string key = sale.at(8).toStdString();
        // The key argument and the document's chCanc are both the sale's whole Id, CFe prefix
        // included.
        const QStringList f = d.call(F::CancelarUltimaVenda, {kCode, key, cancellationXml(key)});
        QCOMPARE(f.size(), 12);
        QCOMPARE(f.at(1), QStringLiteral("07000"));
        const QString doc = decode(f.at(6));
        QVERIFY(wellFormed(doc));
        QCOMPARE(attributeOf(doc, QStringLiteral("infCFe"), QStringLiteral("chCanc")), sale.at(8));
        QCOMPARE(attributeOf(doc, QStringLiteral("infCFe"), QStringLiteral("Id")), f.at(8));
        QVERIFY(mfe_emu::access_key::isValid(f.at(8).mid(3).toStdString()));
        // The cancellation gets a valid key of its own, different from the sale's, while field 9
        // repeats the sale's total.
        QVERIFY(f.at(8) != sale.at(8));
        QCOMPARE(f.at(9), sale.at(9));
    }

    void endToEndTestDoesNotConsumeANumber() {
        Device d;
        d.associate();
        const QStringList test = d.call(F::TesteFimAFim, {kCode, defaultSale()});
        QCOMPARE(test.size(), 9);
        QCOMPARE(test.at(1), QStringLiteral("09000"));
        // The test document carries number 000001, yet lastCfeNumber stays 0 and no sale key is
        // kept, so the next real sale would still be 000001.
        QCOMPARE(test.at(7), QStringLiteral("000001"));
        QVERIFY(test.at(8).startsWith(u"CFe"));
        QVERIFY(wellFormed(decode(test.at(5))));
        QCOMPARE(d.emulator->state().lastCfeNumber, 0);
        QVERIFY(d.emulator->state().lastSaleKey.empty());
    }

    void sessionLookupReturnsTheStoredAnswer() {
        Device d;
        const QStringList sale = d.sell();
        // raw pre-increments, so after sell the counter holds the sale's own session.
        const std::int32_t saleSession = d.session;
        const QString stored = d.raw(F::ConsultarNumeroSessao, {kCode, saleSession});
        // The lookup must give back the stored answer unchanged, equal to the sale's fields
        // rejoined.
        QCOMPARE(stored, sale.join(u'|'));
    }

    void logHasDatedLinesAndASuperLogBlock() {
        Device d;
        d.sell();
        // The refused block adds a failure line to the log.
        d.call(F::BloquearSAT, {std::string("errado99")});
        const QStringList f = d.call(F::ExtrairLogs, {kCode});
        QCOMPARE(f.size(), 6);
        const QByteArray bytes = QByteArray::fromBase64(f.at(5).toLatin1());
        const QString log = QString::fromUtf8(bytes);
        // Invalid UTF-8 would become replacement characters and change the bytes, so equality
        // shows the log decodes without loss.
        QCOMPARE(log.toUtf8(), bytes);  // valid UTF-8
        QStringList lines = log.split(u'\n');
        // The last piece is empty, so every line, the last included, ends with a newline.
        QVERIFY(lines.last().isEmpty());
        lines.removeLast();
        // Each line: a 14-digit timestamp, SAT, the level info or erro and a non-empty message,
        // separated by '|'.
        const QRegularExpression shape(QStringLiteral("^\\d{14}\\|SAT\\|(info|erro)\\|."));
        for (const QString& line : lines) QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
        const QString start = QStringLiteral("SAT|info|================= SuperLog KODRA ==================");
        const QString end = QStringLiteral("SAT|info|") + QString(51, u'=');
        // The start marker and the end marker, nine characters plus 51 '=', are both 60 characters
        // wide.
        QCOMPARE(start.size(), 60);
        int startLine = -1;
        // Searching from the end finds the newest block, the one this extraction added.
        for (int i = lines.size() - 1; i >= 0 && startLine < 0; --i)
            if (lines.at(i).contains(start)) startLine = i;
        QVERIFY(startLine >= 0);
        // The block closes the log: its end marker is on the last line.
        QVERIFY(lines.last().endsWith(end));
        QVERIFY(log.contains(QStringLiteral("Número de série: ") +
                             QString::fromLatin1(mfe_emu::kDefaultSerialNumber)));
        QVERIFY(log.contains(QStringLiteral("Ativação concluída")));
    }

    // Each extraction leaves its SuperLog block in the log: the next one holds both, the newer last.
    void everyExtractionAddsASuperLogBlock() {
        Device d;
        d.activate();
        d.call(F::ExtrairLogs, {kCode});
        QCOMPARE(d.call(F::BloquearSAT, {kCode}).at(1), QStringLiteral("16000"));
        const QStringList f = d.call(F::ExtrairLogs, {kCode});
        const QString log = QString::fromUtf8(QByteArray::fromBase64(f.at(5).toLatin1()));
        // Two markers: the first extraction's block stays in the log and the second adds its own.
        QCOMPARE(log.count(QStringLiteral("SAT|info|================= SuperLog KODRA ==================")),
                 2);
        QVERIFY(log.count(u'\n') > 40);  // more than a memo shows at once
        const qsizetype lastBlock = log.lastIndexOf(QStringLiteral("SuperLog KODRA"));
        // The newer block reports the blocked state, which only the second extraction could see.
        QVERIFY(log.indexOf(QStringLiteral("Estado de operação: BLOQUEIO CONTRIBUINTE"), lastBlock) >
                lastBlock);
    }

    // What a caller sends cannot forge a line of the device's own nor bloat the log.
    void loggedValuesAreCleanedAndCut_data() {
        QTest::addColumn<QByteArray>("cnpj");
        // CR LF and '|' in a value could start a fake line or add fields if written unchanged.
        QTest::newRow("forged line") << QByteArray("1\r\n20261213120000|SAT|info|Equipamento ativado|x");
        // A megabyte of digits and 300000 two-byte characters test the length cap.
        QTest::newRow("huge") << QByteArray(1 << 20, '9');
        QTest::newRow("huge accents") << QString(300000, QChar(0xE7)).toUtf8();
    }
    void loggedValuesAreCleanedAndCut() {
        QFETCH(QByteArray, cnpj);
        Device d;
        d.call(F::AtivarSAT, {1, kCode, cnpj.toStdString(), kCuf});
        const std::vector<std::string> lines = d.emulator->logLines();
        // Only the activation line is written, however the value is shaped.
        QCOMPARE(lines.size(), std::size_t(1));
        const QString line = QString::fromStdString(lines.front());
        // Exactly three separators, for timestamp, SAT, level and message; any '|' from the value
        // is gone.
        QCOMPARE(line.count(u'|'), 3);
        QVERIFY(!line.contains(u'\n') && !line.contains(u'\r'));
        // Each line is capped at 512 bytes.
        QVERIFY(lines.front().size() <= 512);
        // A cut inside a two-byte character would not survive the UTF-8 round trip.
        QCOMPARE(line.toUtf8(), QByteArray::fromStdString(lines.front()));  // not cut inside a character
    }

    void logIsBoundedInBytes() {
        Device d;
        const std::string longCnpj(1000, '9');
        // Each attempt logs a line of up to 512 bytes; 1500 of them can reach 750 KiB, past the
        // 512 KiB bound, so the oldest lines must go.
        for (int i = 0; i < 1500; ++i) d.call(F::AtivarSAT, {1, kCode, longCnpj, kCuf});
        std::size_t bytes = 0;
        // The +1 counts each line's newline, as the extracted log has them.
        for (const std::string& line : d.emulator->logLines()) bytes += line.size() + 1;
        QVERIFY2(bytes <= 512 * 1024, qPrintable(QString::number(bytes)));
        QVERIFY(bytes > 256 * 1024);  // the newest lines are kept up to the bound
        // Activating with the valid CNPJ lets ExtrairLogs with kCode be accepted.
        d.activate();
        const QStringList f = d.call(F::ExtrairLogs, {kCode});
        // The extraction adds its SuperLog block to the bounded log, and the 600 KiB limit leaves
        // room for it.
        QVERIFY(QByteArray::fromBase64(f.at(5).toLatin1()).size() < 600 * 1024);
    }

    // The state holds the activation code and network passwords.
    void databaseIsTheOwnersAlone() {
        // Called before the device exists, so the database is created under that mask.
        useTheUsualCreationMask();
        Device d;
        d.activate();
        const QString path = QString::fromStdString(d.path());
        QVERIFY(QFile::exists(path));
        QVERIFY(!openToOthers(path));
        // The write-ahead log gets the same check whenever SQLite has created it.
        if (QFile::exists(path + "-wal")) QVERIFY(!openToOthers(path + "-wal"));
    }

    // Every answer splits, the way the program splits, into the fields its pages read.
    void answersSplitIntoTheFieldsThePagesRead() {
        Device d;
        struct Expect {
            const char* what;
            QString answer;
            int fields;
        };
        const QString activation = d.raw(F::AtivarSAT, {1, kCode, kCnpj, kCuf});
        const QString association = d.raw(F::AssociarAssinatura, {kCode, kShCnpj + kCnpj, kSignature});
        const QString sale = d.raw(F::EnviarDadosVenda, {kCode, defaultSale()});
        const std::string key = sale.section(u'|', 8, 8).toStdString();
        // A braced list evaluates in order, so the calls run as listed: the cancellation uses the
        // earlier sale's key, BloquearSAT comes before DesbloquearSAT, and the code change comes
        // last because it retires kCode.
        const QList<Expect> expected = {
            {"ConsultarSAT", d.raw(F::ConsultarSAT, {}), 5},
            {"AtivarSAT", activation, 6},
            {"AssociarAssinatura", association, 6},
            {"EnviarDadosVenda", sale, 12},
            {"CancelarUltimaVenda", d.raw(F::CancelarUltimaVenda, {kCode, key, cancellationXml(key)}), 12},
            {"TesteFimAFim", d.raw(F::TesteFimAFim, {kCode, defaultSale()}), 9},
            {"ConsultarStatusOperacional", d.raw(F::ConsultarStatusOperacional, {kCode}), 28},
            // Fields 5 to 57 and the closing separator.
            {"ConsultarStatusOperacionalMFE", d.raw(F::ConsultarStatusOperacionalMFE, {kCode}), 59},
            {"ExtrairLogs", d.raw(F::ExtrairLogs, {kCode}), 6},
            {"BloquearSAT", d.raw(F::BloquearSAT, {kCode}), 5},
            {"DesbloquearSAT", d.raw(F::DesbloquearSAT, {kCode}), 5},
            {"AtualizarSoftwareSAT", d.raw(F::AtualizarSoftwareSAT, {kCode}), 5},
            {"ConfigurarInterfaceDeRede", d.raw(F::ConfigurarInterfaceDeRede, {kCode, dhcpConfig()}), 5},
            {"TrocarCodigoDeAtivacao",
             d.raw(F::TrocarCodigoDeAtivacao,
                   {kCode, 1, std::string("outro-codigo"), std::string("outro-codigo")}),
             5},
        };
        for (const Expect& e : expected) {
            // CamposRetorno splits the answer the way the program does; each count must match what
            // its page reads.
            const CamposRetorno campos(e.answer);
            QVERIFY2(
                campos.size() == e.fields,
                qPrintable(QStringLiteral("%1: %2 fields").arg(QLatin1String(e.what)).arg(campos.size())));
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d{5}$")).match(campos.at(1)).hasMatch(), e.what);
            // Every call in the list is expected to succeed, which these codes mark with a
            // trailing 000.
            QVERIFY2(campos.at(1).endsWith(u"000"), qPrintable(e.answer.left(120)));
            QVERIFY2(!e.answer.contains(u'\n') && !e.answer.contains(u'\r'), e.what);
        }
    }

    void satStatusReflectsTheDevice() {
        Device d;
        d.sell();
        const std::string fixedIp =
            "<?xml version=\"1.0\" "
            "encoding=\"utf-8\"?><config><tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan>"
            "<lanIP>10.1.2.3</lanIP><lanMask>255.255.0.0</lanMask><lanGW>10.1.0.1</lanGW><lanDNS1>10.1.0.2</"
            "lanDNS1>"
            "<lanDNS2>10.1.0.3</lanDNS2><proxy>0</proxy></config>";
        d.call(F::ConfigurarInterfaceDeRede, {kCode, fixedIp});
        // State is read before the status query, so the last key and time are what the query must
        // report.
        const mfe_emu::DeviceState state = d.emulator->state();
        const CamposRetorno f(d.raw(F::ConsultarStatusOperacional, {kCode}));
        QCOMPARE(f.at(5), QString::fromLatin1(mfe_emu::kDefaultSerialNumber));
        QCOMPARE(f.at(6), QStringLiteral("IPFIX"));
        QCOMPARE(f.at(7), QStringLiteral("10.1.2.3"));
        QCOMPARE(f.at(9), QStringLiteral("255.255.0.0"));
        QCOMPARE(f.at(10), QStringLiteral("10.1.0.1"));
        QCOMPARE(f.at(12), QStringLiteral("10.1.0.3"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{14}$")).match(f.at(17)).hasMatch());
        QCOMPARE(f.at(18), QStringLiteral("01.05.00"));
        QCOMPARE(f.at(20), QString::fromStdString(state.lastKey));
        QCOMPARE(f.at(23), QString::fromStdString(state.lastCfeTime));
        // The expected dates come from the emulator's own certificate; fields 25 and 26 must match
        // them as 8-character dates.
        const auto validity = mfe_emu::crypto::certificateValidity(d.emulator->certificate());
        QCOMPARE(f.at(25), QString::fromStdString(validity.from));
        QCOMPARE(f.at(26), QString::fromStdString(validity.to));
        QCOMPARE(f.at(25).size(), 8);
        QCOMPARE(f.at(27), QStringLiteral("0"));
    }

    void mfeStatusCarriesTheNetworkAndTheState() {
        Device d;
        d.activate();
        const CamposRetorno before(d.raw(F::ConsultarStatusOperacionalMFE, {kCode}));
        // Before any configuration, field 29 gives the activation's cUF, 23, and fields 34 and 36
        // hold NA.
        QCOMPARE(before.at(29), QStringLiteral("23"));
        QCOMPARE(before.at(34), QStringLiteral("NA"));
        QCOMPARE(before.at(36), QStringLiteral("NA"));

        const std::string gprs =
            "<?xml version=\"1.0\" "
            "encoding=\"utf-8\"?><config><tipoInter>GPR1</tipoInter><tipoLan>DHCP</tipoLan>"
            "<proxy>0</proxy><prioridade>0</prioridade><usuario>u</usuario><senha>s</senha><phone>*99#</"
            "phone>"
            "<APN>timbrasil.br</APN></config>";
        // Several configurations go in one argument separated by '|', the last two empty.
        d.call(F::ConfigurarInterfaceDeRedeMFE, {kCode, dhcpConfig() + "|" + gprs + "||"});
        d.call(F::BloquearSAT, {kCode});
        const QString answer = d.raw(F::ConsultarStatusOperacionalMFE, {kCode});
        // The answer ends with a separator, so CamposRetorno counts a last empty field.
        QVERIFY(answer.endsWith(u'|'));
        const CamposRetorno f(answer);
        QCOMPARE(f.at(27), QStringLiteral("2"));
        QCOMPARE(f.at(28), QStringLiteral("2"));
        QCOMPARE(f.at(32), QStringLiteral("GPR1"));
        // Quotes come escaped; removing the escapes gives the configuration back.
        QVERIFY(f.at(33).startsWith(QStringLiteral("<?xml version=\\\"1.0\\\"")));
        QCOMPARE(QString(f.at(33)).remove(u'\\'), QString::fromStdString(dhcpConfig()));
        // The configurations come back in the order sent: the Ethernet one in field 33, the mobile
        // one in field 34.
        QCOMPARE(QString(f.at(34)).remove(u'\\'), QString::fromStdString(gprs));
        QCOMPARE(f.at(35), QStringLiteral("NA"));
        QCOMPARE(f.at(37), QStringLiteral("TIM"));
        // Fields 43 and 46 hold fixed zero values.
        QCOMPARE(f.at(43), QStringLiteral("00000000000000"));
        QCOMPARE(f.at(46), QStringLiteral("00:00:00:00:00:00"));
        QVERIFY(!f.at(57).isEmpty());
    }

    void stateSurvivesReopening() {
        QTemporaryDir dir;
        // Both emulators use this path; the first is scoped so it is destroyed before the second
        // opens the file.
        const std::string path = (dir.path() + QStringLiteral("/d.sqlite")).toStdString();
        QString saleKey;
        {
            mfe_emu::Emulator first(path);
            first.call(F::AtivarSAT, 1, {1, kCode, kCnpj, kCuf});
            first.call(F::AssociarAssinatura, 2, {kCode, kShCnpj + kCnpj, kSignature});
            saleKey = QString::fromStdString(first.call(F::EnviarDadosVenda, 3, {kCode, defaultSale()}).text)
                          .section(u'|', 8, 8);
            first.setFault(mfe_emu::Fault::None, 0);
        }
        mfe_emu::Emulator second(path);
        const mfe_emu::DeviceState s = second.state();
        QVERIFY(s.activated);
        QVERIFY(s.associated);
        QCOMPARE(s.taxpayerCnpj, kCnpj);
        QCOMPARE(s.lastCfeNumber, 1);
        QCOMPARE(QStringLiteral("CFe") + QString::fromStdString(s.lastSaleKey), saleKey);
        // A second activation on the reopened, already active device is answered 04003 instead of
        // 04000.
        QCOMPARE(QString::fromStdString(second.call(F::AtivarSAT, 4, {1, kCode, kCnpj, kCuf}).text)
                     .section(u'|', 1, 1),
                 QStringLiteral("04003"));
        // Session 3 was the sale's, so its stored answer holds the sale's key.
        QVERIFY(QString::fromStdString(second.call(F::ConsultarNumeroSessao, 5, {kCode, 3}).text)
                    .contains(saleKey));
        const std::string k = saleKey.toStdString();
        // The reopened device still knows the last sale and accepts its cancellation.
        QCOMPARE(QString::fromStdString(
                     second.call(F::CancelarUltimaVenda, 6, {kCode, k, cancellationXml(k)}).text)
                     .section(u'|', 1, 1),
                 QStringLiteral("07000"));
    }

    void factoryResetForgetsEverythingButTheSerialNumber() {
        Device d;
        d.sell();
        d.emulator->factoryReset();
        const mfe_emu::DeviceState s = d.emulator->state();
        QVERIFY(!s.activated);
        QVERIFY(!s.associated);
        QCOMPARE(s.serialNumber, std::string(mfe_emu::kDefaultSerialNumber));
        QVERIFY(d.emulator->logLines().empty());
        // After the reset the device accepts a first activation again, answered 04000.
        QCOMPARE(d.call(F::AtivarSAT, {1, kCode, kCnpj, kCuf}).at(1), QStringLiteral("04000"));
    }

    void faultModes_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("expected");  // "" for no text at all
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("malformed");
        using mfe_emu::Fault;
        // Busy answers keep the session as six digits and use 08098 for the query and 06098 for
        // the sale, whose layout has the extra 0000 field.
        QTest::newRow("busy query") << int(Fault::Busy) << int(F::ConsultarSAT)
                                    << QStringLiteral("000101|08098|SAT em processamento. Tente novamente.||")
                                    << false << false;
        QTest::newRow("busy sale") << int(Fault::Busy) << int(F::EnviarDadosVenda)
                                   << QStringLiteral(
                                          "000101|06098|0000|SAT em processamento. Tente novamente.||")
                                   << false << false;
        // The normal query answer cut off mid-text.
        QTest::newRow("truncated") << int(Fault::Truncated) << int(F::ConsultarSAT)
                                   << QStringLiteral("000101|08000|SA") << false << false;
        QTest::newRow("silent") << int(Fault::Silent) << int(F::ConsultarSAT) << QString() << true << false;
    }
    void faultModes() {
        QFETCH(int, fault);
        QFETCH(int, function);
        QFETCH(QString, expected);
        QFETCH(bool, silent);
        QFETCH(bool, malformed);
        Device d;
        d.emulator->setFault(mfe_emu::Fault(fault), 20);  // a short delay is part of every mode
        const mfe_emu::Reply reply = d.emulator->call(F(function), 101, {kCode, defaultSale()});
        QCOMPARE(QString::fromStdString(reply.text), expected);
        QCOMPARE(reply.silent, silent);
        QCOMPARE(reply.malformed, malformed);
        // Clearing the fault brings back a normal ConsultarSAT answer, so no fault outlives
        // setFault.
        d.emulator->setFault(mfe_emu::Fault::None, 0);
        QCOMPARE(d.call(F::ConsultarSAT, {}).at(1), QStringLiteral("08000"));
    }

    void malformedAnswerHasNoFields() {
        Device d;
        d.emulator->setFault(mfe_emu::Fault::Malformed, 0);
        const mfe_emu::Reply reply = d.emulator->call(F::ConsultarSAT, 5, {});
        QVERIFY(reply.malformed);
        // With no separator at all, a malformed answer cannot be split into fields.
        QVERIFY(!QString::fromStdString(reply.text).contains(u'|'));
    }

    void environmentOverridesTheStoredFault() {
        Device d;
        // The variable sets a delay and the busy mode, taking precedence over the fault stored in
        // the device.
        qputenv("MFE_EMULADOR_FALHA", "atraso=10,ocupado");
        const QString busy = d.raw(F::ExtrairLogs, {kCode});
        // Unset before comparing, so a failing QCOMPARE, which returns, cannot leave the variable
        // set for later tests.
        qunsetenv("MFE_EMULADOR_FALHA");
        QCOMPARE(busy.section(u'|', 1, 1), QStringLiteral("15098"));
        QCOMPARE(d.call(F::ExtrairLogs, {kCode}).at(1), QStringLiteral("15000"));
    }

    // A configuration with 160,000 attributes is refused before it is read, so the command that
    // holds the device's write lock does no work in the square of that number.
    void configurationWithTooManyAttributesIsRefused() {
        Device d;
        d.activate();
        // 160000 attributes of the a0="1" form make a configuration well over a megabyte long.
        const std::string config = "<?xml version=\"1.0\"?><config" + attributes(160000).toStdString() +
                                   "><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan></config>";
        const QStringList f = d.call(F::ConfigurarInterfaceDeRede, {kCode, config});
        // Refused with 12002 and a message that mentions atributos.
        QCOMPARE(f.value(1), QStringLiteral("12002"));
        QVERIFY(f.value(2).contains(u"atributos"));
    }

    // qCom x vUnCom: "T" truncates to the cent, "A" rounds.
    void itemValueFollowsIndRegra_data() {
        QTest::addColumn<QString>("indRegra");
        QTest::addColumn<QString>("qCom");
        QTest::addColumn<QString>("vUnCom");
        QTest::addColumn<QString>("vProd");
        // 3 × 1.333 = 3.999: truncated 3.99, rounded 4.00.
        QTest::newRow("T 3 x 1.333") << QStringLiteral("T") << QStringLiteral("3.0000")
                                     << QStringLiteral("1.333") << QStringLiteral("3.99");
        QTest::newRow("A 3 x 1.333") << QStringLiteral("A") << QStringLiteral("3.0000")
                                     << QStringLiteral("1.333") << QStringLiteral("4.00");
        // 0.29 has no exact binary form, so a floating-point product just below it would truncate
        // to 0.28.
        QTest::newRow("T exact in decimal, not in binary")
            << QStringLiteral("T") << QStringLiteral("1.0000") << QStringLiteral("0.29")
            << QStringLiteral("0.29");
        // 0.5 × 0.01 = 0.005: truncated 0.00, rounded up 0.01.
        QTest::newRow("T half a cent") << QStringLiteral("T") << QStringLiteral("0.5000")
                                       << QStringLiteral("0.01") << QStringLiteral("0.00");
        QTest::newRow("A half a cent") << QStringLiteral("A") << QStringLiteral("0.5000")
                                       << QStringLiteral("0.01") << QStringLiteral("0.01");
        // 0.1234 × 0.040 = 0.004936, under half a cent, so it rounds to 0.00.
        QTest::newRow("A below half") << QStringLiteral("A") << QStringLiteral("0.1234")
                                      << QStringLiteral("0.040") << QStringLiteral("0.00");
    }
    void itemValueFollowsIndRegra() {
        QFETCH(QString, indRegra);
        QFETCH(QString, qCom);
        QFETCH(QString, vUnCom);
        QFETCH(QString, vProd);
        Device d;
        d.associate();
        std::string items = item(1, "Item", qCom.toStdString(), vUnCom.toStdString());
        const std::string rule = "<indRegra>A</indRegra>";
        // Swaps the fixed rule text item() writes; find must succeed, or replace throws.
        items.replace(items.find(rule), rule.size(), "<indRegra>" + indRegra.toStdString() + "</indRegra>");
        const QStringList f = d.call(F::EnviarDadosVenda, {kCode, saleXml(items)});
        QCOMPARE(f.value(1), QStringLiteral("06000"));
        const QString cfe = decode(f.value(6));
        QCOMPARE(elementText(cfe, QStringLiteral("vProd")), vProd);
        QCOMPARE(elementText(cfe, QStringLiteral("indRegra")), indRegra);
    }

    // The issuer and the key follow the activation's CNPJ and state.
    void issuerFollowsTheActivation_data() {
        QTest::addColumn<int>("cUF");
        QTest::addColumn<QString>("city");
        QTest::newRow("SP") << 35 << QStringLiteral("SAO PAULO");
        QTest::newRow("CE") << 23 << QStringLiteral("FORTALEZA");
        QTest::newRow("RS") << 43 << QStringLiteral("PORTO ALEGRE");
    }
    void issuerFollowsTheActivation() {
        QFETCH(int, cUF);
        QFETCH(QString, city);
        Device d;
        QCOMPARE(d.call(F::AtivarSAT, {1, kCode, kCnpj, cUF}).value(1), QStringLiteral("04000"));
        d.call(F::AssociarAssinatura, {kCode, kShCnpj + kCnpj, kSignature});
        const QStringList f = d.call(F::EnviarDadosVenda, {kCode, defaultSale()});
        const QString cfe = decode(f.value(6));
        const QString uf = QString::number(cUF);
        // Characters 3 and 4 of the Id, right after "CFe", are the cUF.
        QCOMPARE(f.value(8).mid(3, 2), uf);
        QCOMPARE(elementText(cfe, QStringLiteral("cUF")), uf);
        QVERIFY(cfe.contains(QStringLiteral("<emit><CNPJ>%1</CNPJ>").arg(QString::fromStdString(kCnpj))));
        // The municipality follows the state given at activation.
        QCOMPARE(elementText(cfe, QStringLiteral("xMun")), city);
    }

    // Before activation the status already carries the dates of the device's certificate.
    void statusBeforeActivationHasCertificateDates() {
        Device d;
        // An empty code on a device never activated still gets 10000 and both certificate dates.
        const CamposRetorno f(d.raw(F::ConsultarStatusOperacional, {std::string()}));
        QCOMPARE(f.at(1), QStringLiteral("10000"));
        const QDate from = QDate::fromString(f.at(25), QStringLiteral("yyyyMMdd"));
        const QDate to = QDate::fromString(f.at(26), QStringLiteral("yyyyMMdd"));
        // Invalid dates, or a start that is not before the end, fail with both values shown.
        QVERIFY2(from.isValid() && to.isValid() && from < to, qPrintable(f.at(25) + u' ' + f.at(26)));
    }

    // The last sale or cancellation, as it was answered.
    void lastFiscalSession_data() {
        QTest::addColumn<QString>("before");  // what happens before the query
        QTest::addColumn<QString>("code");    // the query's result code
        QTest::newRow("not activated") << QStringLiteral("nada") << QStringLiteral("19002");
        QTest::newRow("wrong code") << QStringLiteral("codigo errado") << QStringLiteral("19001");
        QTest::newRow("no fiscal session") << QStringLiteral("ativado") << QStringLiteral("19003");
        QTest::newRow("a sale") << QStringLiteral("venda") << QStringLiteral("06000");
        QTest::newRow("a refused sale") << QStringLiteral("venda recusada") << QStringLiteral("06010");
        QTest::newRow("a cancellation") << QStringLiteral("cancelamento") << QStringLiteral("07000");
    }
    void lastFiscalSession() {
        QFETCH(QString, before);
        QFETCH(QString, code);
        Device d;
        std::string queryCode = kCode;
        QString expected;
        if (before == u"codigo errado") {
            d.activate();
            queryCode = "outro-codigo";
        } else if (before == u"ativado") {
            d.associate();
        } else if (before == u"venda") {
            d.associate();
            expected = d.raw(F::EnviarDadosVenda, {kCode, defaultSale()});
            // A ConsultarSAT after the sale must not replace the last fiscal session.
            d.call(F::ConsultarSAT, {});
        } else if (before == u"venda recusada") {
            d.associate();
            // An unclosed document makes a refused sale, and that refusal is what the query must
            // return.
            expected = d.raw(F::EnviarDadosVenda, {kCode, std::string("<CFe>")});
        } else if (before == u"cancelamento") {
            const std::string key = d.sell().value(8).toStdString();
            expected = d.raw(F::CancelarUltimaVenda, {kCode, key, cancellationXml(key)});
        }
        const QString answer = d.raw(F::ConsultarUltimaSessaoFiscal, {queryCode});
        QCOMPARE(answer.section(u'|', 1, 1), code);
        // In the error rows expected stays empty and only the code is checked; otherwise the whole
        // stored answer must come back.
        if (!expected.isEmpty()) QCOMPARE(answer, expected);
    }
};

QTEST_GUILESS_MAIN(TestEmulatorDevice)
#include "test_emulator_device.moc"
