/*
 * Checks ParametrosDataset, which keeps a single-table XML DATAPACKET file of typed fields with
 * widths and a change log, against files built from kDefault or from packetWithRows. A dataset is
 * opened from its path; a missing file opens empty, and an unreadable, special or oversized one
 * leaves it closed with an error naming the file. Values are set with setField, setFieldInteger or
 * setFieldNull, which work with or without a prior edit, and post writes the whole packet back,
 * while cancel drops the changes. Reads on a closed dataset give empty results, and any write on a
 * closed one fails.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/parametros_dataset.h"
#include "core/platform.h"
#include "support/file_bytes.h"
#include "support/special_files.h"

namespace {

// The default file as the system has always written it: one line ended by CRLF.
const QByteArray kDefault =
    "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"tipoInter\" fieldtype=\"string\" WIDTH=\"4\"/>"
    "<FIELD attrname=\"SSID\" fieldtype=\"string\" WIDTH=\"32\"/>"
    "<FIELD attrname=\"seg\" fieldtype=\"string\" WIDTH=\"8\"/>"
    "<FIELD attrname=\"codigo\" fieldtype=\"string\" WIDTH=\"64\"/>"
    "<FIELD attrname=\"tipoLan\" fieldtype=\"string\" WIDTH=\"8\"/>"
    "<FIELD attrname=\"lanIP\" fieldtype=\"string\" WIDTH=\"15\"/>"
    "<FIELD attrname=\"lanMask\" fieldtype=\"string\" WIDTH=\"15\"/>"
    "<FIELD attrname=\"lanGW\" fieldtype=\"string\" WIDTH=\"15\"/>"
    "<FIELD attrname=\"lanDNS1\" fieldtype=\"string\" WIDTH=\"15\"/>"
    "<FIELD attrname=\"lanDNS2\" fieldtype=\"string\" WIDTH=\"15\"/>"
    "<FIELD attrname=\"usuario\" fieldtype=\"string\" WIDTH=\"64\"/>"
    "<FIELD attrname=\"senha\" fieldtype=\"string\" WIDTH=\"64\"/>"
    "<FIELD attrname=\"proxy\" fieldtype=\"string\" WIDTH=\"1\"/>"
    "<FIELD attrname=\"proxy_ip\" fieldtype=\"string\" WIDTH=\"15\"/>"
    "<FIELD attrname=\"proxy_porta\" fieldtype=\"string\" WIDTH=\"5\"/>"
    "<FIELD attrname=\"proxy_user\" fieldtype=\"string\" WIDTH=\"64\"/>"
    "<FIELD attrname=\"proxy_senha\" fieldtype=\"string\" WIDTH=\"64\"/>"
    "<FIELD attrname=\"CNPJContribuinte\" fieldtype=\"string\" WIDTH=\"14\"/>"
    "<FIELD attrname=\"uf\" fieldtype=\"string\" WIDTH=\"2\"/>"
    "<FIELD attrname=\"TipoCert\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"CSR\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"1024\"/>"
    "<FIELD attrname=\"Assinatura\" fieldtype=\"string.uni\" WIDTH=\"688\"/>"
    "<FIELD attrname=\"CNPJSH\" fieldtype=\"string\" WIDTH=\"14\"/>"
    "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA><ROWDATA>"
    "<ROW RowState=\"4\" tipoInter=\"ETHE\" SSID=\"\" codigo=\"\" tipoLan=\"DHCP\" "
    "lanIP=\"\" lanMask=\"\" lanGW=\"\" lanDNS1=\"\" lanDNS2=\"\" usuario=\"\" senha=\"\" "
    "proxy=\"0\" proxy_ip=\"\" proxy_porta=\"\" proxy_user=\"\" proxy_senha=\"\" uf=\"35\"/>"
    "</ROWDATA></DATAPACKET>\r\n";

// Returns from the opening METADATA tag up to, but not including, its closing tag, so two packets
// compare equal on their fields and PARAMS whatever their rows hold.
QByteArray metadataOf(const QByteArray& packet) {
    const qsizetype begin = packet.indexOf("<METADATA>");
    const qsizetype end = packet.indexOf("</METADATA>");
    return packet.mid(begin, end - begin);
}

// A packet of the default's metadata with the given ROWDATA content and change log.
QByteArray packetWithRows(const QByteArray& changeLog, const QByteArray& rows) {
    // The change log is taken out of the default's PARAMS, so an empty changeLog gives CHANGE_LOG
    // with an empty value, as the merged-rows case needs.
    QByteArray metadata = metadataOf(kDefault);
    metadata.replace("CHANGE_LOG=\"1 0 4\"", "CHANGE_LOG=\"" + changeLog + "\"");
    // metadataOf leaves the closing METADATA tag out, so it is added back here; unlike kDefault,
    // no blanks follow the declaration.
    return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">" + metadata +
           "</METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>\r\n";
}

}  // namespace

class TestParametrosDataset : public QObject {
    Q_OBJECT
private slots:
    // Compared byte for byte, so the two blanks after the declaration and the closing CRLF are
    // part of what must come out.
    void defaultContentIsExact() { QCOMPARE(ParametrosDataset::defaultContent(), kDefault); }

    void readsTheDefaultFile() {
        QTemporaryDir dir;
        writeAll(dir.filePath("Parametros.xml"), kDefault);
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QString error;
        QVERIFY2(cds.open(&error), qPrintable(error));
        QCOMPARE(cds.recordCount(), 1);
        QCOMPARE(cds.fieldAsString("tipoInter"), QString("ETHE"));
        QCOMPARE(cds.fieldAsString("tipoLan"), QString("DHCP"));
        QCOMPARE(cds.fieldAsString("proxy"), QString("0"));
        // The file spells the field uf, so this lookup by UF shows that names match whatever their
        // case.
        QCOMPARE(cds.fieldAsInteger("UF"), 35);
        // An attribute present with an empty value is an empty, non-null string; a field left out
        // of the ROW is null.
        QVERIFY(!cds.isNull("lanIP"));
        QCOMPARE(cds.fieldAsString("lanIP"), QString());
        for (const char* field : {"seg", "CNPJContribuinte", "TipoCert", "CSR", "Assinatura", "CNPJSH"}) {
            QVERIFY2(cds.isNull(field), field);
        }
        // A null integer field reads as 0.
        QCOMPARE(cds.fieldAsInteger("TipoCert"), 0);
    }

    void missingFileOpensEmptyAndEditAppends() {
        QTemporaryDir dir;
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        // No file under the name is not an error: the dataset opens with no record, and fields
        // read as empty.
        QVERIFY(cds.open());
        QVERIFY(cds.isOpen());
        QCOMPARE(cds.recordCount(), 0);
        QCOMPARE(cds.fieldAsString("uf"), QString());
        cds.edit();
        // Posting on an empty dataset appends the first record, written with RowState 4 and only
        // the fields that were set.
        QVERIFY(cds.setField("UF", "-1"));
        QVERIFY(cds.post());
        QCOMPARE(cds.recordCount(), 1);
        // The file written holds exactly toDatapacket, and the declaration is followed straight by
        // DATAPACKET, with no blanks.
        QCOMPARE(readAll(cds.filePath()), cds.toDatapacket());
        QVERIFY(cds.toDatapacket().startsWith("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET"));
        QVERIFY(cds.toDatapacket().contains("<ROW RowState=\"4\" uf=\"-1\"/>"));
        QVERIFY(cds.toDatapacket().endsWith("</DATAPACKET>\r\n"));
    }

    void postedValuesSurviveTheRoundTrip_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("quotes, <, &") << "usuario"
                                      << "a\"b'<c>&d"
                                      << "a\"b'<c>&d";
        QTest::newRow("accents") << "senha"
                                 << "ção ÁÉÍ ü"
                                 << "ção ÁÉÍ ü";
        QTest::newRow("line breaks and tab") << "CSR"
                                             << "linha1\r\nlinha2\n\tfim"
                                             << "linha1\r\nlinha2\n\tfim";
        QTest::newRow("wide text beyond Latin-1") << "Assinatura"
                                                  << "€ 中文 😀"
                                                  << "€ 中文 😀";
        QTest::newRow("leading and trailing blanks") << "SSID"
                                                     << "  rede  "
                                                     << "  rede  ";
        // CNPJContribuinte is declared WIDTH 14, so 18 digits are cut to the first 14.
        QTest::newRow("cut to width") << "CNPJContribuinte"
                                      << "123456789012345678"
                                      << "12345678901234";
        // With WIDTH 1 only the first character of "12" is kept.
        QTest::newRow("cut to width 1") << "proxy"
                                        << "12"
                                        << "1";
        // Assinatura is string.uni with WIDTH 688, and 688 / 2 = 344, so this width counts two per
        // character and 400 characters are cut to 344.
        QTest::newRow("wide text cut to 344") << "Assinatura" << QString(400, u'A') << QString(344, u'A');
        // The control character is removed, while tab, CR and LF are kept, as the line-breaks row
        // shows.
        QTest::newRow("control characters dropped") << "codigo"
                                                    << QString(
                                                           "a\x01"
                                                           "b")
                                                    << "ab";
        // Setting an empty string makes the field non-null, unlike a field left out of the row.
        QTest::newRow("empty text stays non-null") << "lanGW"
                                                   << ""
                                                   << "";
    }
    void postedValuesSurviveTheRoundTrip() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        QTemporaryDir dir;
        const QString path = dir.filePath("Parametros.xml");
        writeAll(path, kDefault);
        {
            ParametrosDataset cds(path);
            QVERIFY(cds.open());
            cds.edit();
            QVERIFY(cds.setField(field, value));
            // Cutting and dropping happen when the value is set, before any post.
            QCOMPARE(cds.fieldAsString(field), readBack);
            QString error;
            QVERIFY2(cds.post(&error), qPrintable(error));
        }
        ParametrosDataset again(path);
        QString error;
        QVERIFY2(again.open(&error), qPrintable(error));
        QCOMPARE(again.recordCount(), 1);
        QCOMPARE(again.fieldAsString(field), readBack);
        QVERIFY(!again.isNull(field));
        // Only the set field changes: others keep their values, fields left out stay null, and the
        // metadata is written back as in the default.
        QCOMPARE(again.fieldAsString("tipoInter"), QString("ETHE"));
        QCOMPARE(again.fieldAsString("uf"), QString("35"));
        QVERIFY(again.isNull("seg"));
        QCOMPARE(metadataOf(readAll(path)), metadataOf(kDefault));
    }

    void writesEscapedUtf8() {
        QTemporaryDir dir;
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QVERIFY(cds.open());
        // No edit call comes first; setField still succeeds on an open dataset and post writes the
        // change.
        QVERIFY(cds.setField("usuario", "Jo\u00E3o \"<&>\"\n"));
        QVERIFY(cds.post());
        const QByteArray bytes = readAll(cds.filePath());
        // The non-ASCII letter is written as its UTF-8 bytes, and quotes, <, & and > are escaped.
        // The line break becomes a character reference, since a raw break inside an XML attribute
        // would be read back as a blank.
        QVERIFY2(bytes.contains("usuario=\"Jo\xC3\xA3o &quot;&lt;&amp;&gt;&quot;&#10;\""), bytes.constData());
    }

    void fieldNamesIgnoreCase() {
        QTemporaryDir dir;
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QVERIFY(cds.open());
        cds.edit();
        QVERIFY(cds.setField("UF", "12"));
        QVERIFY(cds.setFieldInteger("tipocert", 7));
        QVERIFY(cds.post());
        QCOMPARE(cds.fieldAsString("uf"), QString("12"));
        QCOMPARE(cds.fieldAsString("Uf"), QString("12"));
        QCOMPARE(cds.fieldAsInteger("TIPOCERT"), 7);
        // The names are written as the metadata declares them, uf and TipoCert, in field order,
        // whatever case the caller used.
        QVERIFY(readAll(cds.filePath()).contains(" uf=\"12\" TipoCert=\"7\""));
    }

    void rejectsWhatTheFieldsCannotHold() {
        QTemporaryDir dir;
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        // Before open, setField fails and reading gives an empty string.
        QVERIFY(!cds.setField("uf", "1"));  // closed
        QCOMPARE(cds.fieldAsString("uf"), QString());
        QVERIFY(cds.open());
        // An unknown field and a non-number for the i4 field are both refused, and a refused
        // setField does not leave the dataset editing.
        QVERIFY(!cds.setField("naoExiste", "1"));
        QVERIFY(!cds.setField("TipoCert", "abc"));
        QVERIFY(!cds.isEditing());
        QCOMPARE(cds.fieldAsString("naoExiste"), QString());
    }

    void setFieldNullAndCancel() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Parametros.xml");
        writeAll(path, kDefault);
        ParametrosDataset cds(path);
        QVERIFY(cds.open());
        cds.edit();
        QVERIFY(cds.setField("tipoInter", "WIFI"));
        QCOMPARE(cds.fieldAsString("tipoInter"), QString("WIFI"));
        // cancel brings back the values from before the edit and writes nothing, so the file is
        // still byte for byte the default.
        cds.cancel();
        QCOMPARE(cds.fieldAsString("tipoInter"), QString("ETHE"));
        QCOMPARE(readAll(path), kDefault);

        QVERIFY(cds.setFieldNull("tipoInter"));  // starts the edit by itself
        QVERIFY(cds.setFieldInteger("TipoCert", 3));
        // A blank for an integer field sets it to null instead of failing, and a null field is
        // left out of the written ROW.
        QVERIFY(cds.setField("TipoCert", " "));  // an empty number is null
        QVERIFY(cds.post());
        QVERIFY(cds.isNull("tipoInter"));
        QVERIFY(cds.isNull("TipoCert"));
        QVERIFY(!readAll(path).contains("tipoInter=\""));
    }

    void closedDatasetReadsEmpty() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Parametros.xml");
        writeAll(path, kDefault);
        ParametrosDataset cds(path);
        QCOMPARE(cds.fieldAsString("tipoInter"), QString());
        QVERIFY(cds.open());
        // A second open on an open dataset returns true and changes nothing.
        QVERIFY(cds.open());  // no-op
        QCOMPARE(cds.fieldAsString("tipoInter"), QString("ETHE"));
        cds.close();
        QVERIFY(!cds.isOpen());
        QCOMPARE(cds.fieldAsString("tipoInter"), QString());
        QCOMPARE(cds.recordCount(), 0);
        QString error;
        cds.edit();
        // edit on a closed dataset does not make post work; post fails and gives a reason.
        QVERIFY(!cds.post(&error));
        QVERIFY(!error.isEmpty());
    }

    void unreadablePacketLeavesItClosed_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        // Half of the default cuts the XML in the middle, so the parse fails.
        QTest::newRow("torn file") << kDefault.left(kDefault.size() / 2);
        QTest::newRow("not XML") << QByteArray("tipoInter=ETHE\r\n");
        // Well-formed XML whose root is not DATAPACKET is refused as well.
        QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><config><proxy>0</proxy></config>");
    }
    void unreadablePacketLeavesItClosed() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        writeAll(dir.filePath("Parametros.xml"), content);
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QString error;
        QVERIFY(!cds.open(&error));
        QVERIFY(!cds.isOpen());
        // The error names the file, so the user knows which one could not be read.
        QVERIFY(error.contains("Parametros.xml"));
    }

    // A pipe or device under the name is refused at once, as an unreadable file (a plain read would
    // wait on the pipe for ever, or read /dev/zero without end), and the closed dataset never
    // writes over it.
    void specialFileLeavesItClosed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe") << "pipe"
                              << "não é um arquivo comum";
        QTest::newRow("link to a pipe") << "link to a pipe"
                                        << "não é um arquivo comum";
        QTest::newRow("link to /dev/zero") << "link to /dev/zero"
                                           << "não é um arquivo comum";
        QTest::newRow("too large") << "too large"
                                   << "acima do limite";
    }
    void specialFileLeavesItClosed() {
#ifndef Q_OS_UNIX
        QSKIP("pipes and links are made the Unix way");
#endif
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("Parametros.xml");
        QVERIFY(makeUnreadableFile(path, kind, kDefault, 8 * 1024 * 1024));
        // The entry's stamp is taken before anything else runs, so the final comparison shows the
        // refused dataset never wrote over the special file.
        const platform::EntryStamp before = platform::entryStamp(path);
        ParametrosDataset cds(path);
        QString error;
        QVERIFY(!cds.open(&error));
        QVERIFY(!cds.isOpen());
        QVERIFY2(error.contains("Parametros.xml") && error.contains(reason), qPrintable(error));
        // After a refused open the dataset stays closed, so both setting and posting fail.
        QVERIFY(!cds.setField("uf", "12"));
        QVERIFY(!cds.post());
        QCOMPARE(platform::entryStamp(path), before);
    }

    // A link to a regular file is read through, as before.
    void linkToARegularFileIsRead() {
#ifndef Q_OS_UNIX
        QSKIP("links are made the Unix way");
#endif
        QTemporaryDir dir;
        writeAll(dir.filePath("real.xml"), kDefault);
        const QString path = dir.filePath("Parametros.xml");
        QVERIFY(QFile::link(dir.filePath("real.xml"), path));
        ParametrosDataset cds(path);
        QVERIFY(cds.open());
        QCOMPARE(cds.fieldAsString("tipoInter"), QString("ETHE"));
    }

    void readsOlderWindows1252Files() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Parametros.xml");
        // These bytes are not valid UTF-8; they must still come back as the expected characters
        // instead of failing the open.
        writeAll(path, packetWithRows("1 0 4", "<ROW RowState=\"4\" usuario=\"Jo\xE3o\" senha=\"\x80\"/>"));
        ParametrosDataset cds(path);
        QVERIFY(cds.open());
        QCOMPARE(cds.fieldAsString("usuario"), QString("João"));
        QCOMPARE(cds.fieldAsString("senha"), QString("€"));
    }

    // A modified row is stored as a later version tied to its row by the change log; the last
    // version is the current record, and a field it leaves out keeps the earlier value.
    void readsTheLastVersionOfARow_data() {
        QTest::addColumn<QByteArray>("changeLog");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        // The change log reads in triples, one per ROW in order. The first number is the row, the
        // second is the row it changes (0 for none), the third is that row's RowState.
        QTest::newRow("one version") << QByteArray("1 0 4")
                                     << QByteArray("<ROW RowState=\"4\" usuario=\"a\"/>") << 1 << "a"
                                     << "";
        // Row 2 changes row 1 and row 3 changes row 2, so there is one record: usuario is c from
        // the last version, and senha is s, kept from row 1 because later versions leave it out.
        QTest::newRow("modified twice")
            << QByteArray("1 0 4 2 1 8 3 2 8")
            << QByteArray(
                   "<ROW RowState=\"4\" usuario=\"a\" senha=\"s\"/><ROW RowState=\"8\" usuario=\"b\"/>"
                   "<ROW RowState=\"8\" usuario=\"c\"/>")
            << 1 << "c"
            << "s";
        // Rows 1 and 2 are both new and row 3 changes row 1, so there are two records and the
        // first, the current one, reads b.
        QTest::newRow("second record after a modified first")
            << QByteArray("1 0 4 2 0 4 3 1 8")
            << QByteArray(
                   "<ROW RowState=\"4\" usuario=\"a\"/><ROW RowState=\"4\" usuario=\"z\"/>"
                   "<ROW RowState=\"8\" usuario=\"b\"/>")
            << 2 << "b"
            << "";
        // Row 3 with state 2 removes row 1, so only the record with z is left.
        QTest::newRow("first record deleted")
            << QByteArray("1 0 4 2 0 4 3 1 2")
            << QByteArray(
                   "<ROW RowState=\"4\" usuario=\"a\"/><ROW RowState=\"4\" usuario=\"z\"/>"
                   "<ROW RowState=\"2\"/>")
            << 1 << "z"
            << "";
        // With no change log each ROW is a record of its own, and the first one is current.
        QTest::newRow("merged rows without change log")
            << QByteArray("") << QByteArray("<ROW usuario=\"a\"/><ROW usuario=\"z\"/>") << 2 << "a"
            << "";
    }
    void readsTheLastVersionOfARow() {
        QFETCH(QByteArray, changeLog);
        QFETCH(QByteArray, rows);
        QFETCH(int, count);
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QTemporaryDir dir;
        writeAll(dir.filePath("Parametros.xml"), packetWithRows(changeLog, rows));
        ParametrosDataset cds(dir.filePath("Parametros.xml"));
        QString error;
        QVERIFY2(cds.open(&error), qPrintable(error));
        QCOMPARE(cds.recordCount(), count);
        QCOMPARE(cds.fieldAsString("usuario"), usuario);
        QCOMPARE(cds.fieldAsString("senha"), senha);
    }

    void postThatCannotWriteKeepsTheRecord() {
        QTemporaryDir dir;
        // The folders in the path do not exist: open still succeeds, since a missing file opens
        // empty, but the post cannot write.
        ParametrosDataset cds(dir.filePath("nao/existe/Parametros.xml"));
        QVERIFY(cds.open());
        cds.edit();
        cds.setField("uf", "5");
        QString error;
        QVERIFY(!cds.post(&error));
        // A failed post reports why, stops editing and keeps the posted value in memory instead of
        // dropping it.
        QVERIFY(error.startsWith("Não foi possível gravar o arquivo"));
        QVERIFY(!cds.isEditing());
        QCOMPARE(cds.fieldAsString("uf"), QString("5"));
    }
};

QTEST_GUILESS_MAIN(TestParametrosDataset)
#include "test_parametros_dataset.moc"
