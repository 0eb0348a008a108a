// The kept measure of the pages' room: read back only as it was written, under the same key; any
// other file under its name reads as no measure, without waiting on it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/page_room.h"
#include "support/special_files.h"

namespace {

const QString kKey = QStringLiteral("2.0.0.0|6.4.2|offscreen|fusion|DejaVu Sans|11|-");

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestPageRoomFile : public QObject {
    Q_OBJECT
private slots:
    void keptMeasureReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cache/mfe-kodra/paginas.txt"));
        QVERIFY(page_room::write(path, kKey, QSize(732, 468)));
        QCOMPARE(page_room::read(path, kKey), std::optional<QSize>(QSize(732, 468)));
        QVERIFY(page_room::write(path, kKey, QSize(800, 500)));
        QCOMPARE(page_room::read(path, kKey), std::optional<QSize>(QSize(800, 500)));
        // Taken in other surroundings, it does not hold.
        QCOMPARE(page_room::read(path, kKey + QStringLiteral("|admin")), std::nullopt);
    }

    void unsoundContentReadsAsNone_data() {
        QTest::addColumn<QByteArray>("content");
        const QByteArray key = kKey.toUtf8();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("key alone") << key + "\n";
        QTest::newRow("not numbers") << key + "\nwide\n468\n";
        QTest::newRow("zero") << key + "\n0\n468\n";
        QTest::newRow("negative") << key + "\n732\n-1\n";
        QTest::newRow("absurd") << key + "\n99999999\n468\n";
        QTest::newRow("beyond any screen") << key + "\n20000\n20000\n";
        QTest::newRow("binary") << QByteArray("\x00\xff\x01\n1\n1\n", 9);
        QTest::newRow("too large") << key + "\n732\n468\n" + QByteArray(8192, ' ');
    }
    void unsoundContentReadsAsNone() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("paginas.txt"));
        writeBytes(path, content);
        QCOMPARE(page_room::read(path, kKey), std::nullopt);
    }

    void specialFilesReadAsNone() {
        QTemporaryDir dir;
        QCOMPARE(page_room::read(dir.filePath(QStringLiteral("missing.txt")), kKey), std::nullopt);
        QCOMPARE(page_room::read(dir.path(), kKey), std::nullopt);
#ifndef Q_OS_WIN
        // A pipe under the name would block a plain read for ever.
        const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
        QVERIFY(makeFifo(fifo));
        QCOMPARE(page_room::read(fifo, kKey), std::nullopt);
        // A link is not followed: the measure is the program's own file.
        const QString real = dir.filePath(QStringLiteral("real.txt"));
        QVERIFY(page_room::write(real, kKey, QSize(732, 468)));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(real, link));
        QCOMPARE(page_room::read(link, kKey), std::nullopt);
#endif
    }

    void unwritableMeasureIsRefused() {
        QTemporaryDir dir;
        QVERIFY(!page_room::write(dir.filePath(QStringLiteral("paginas.txt")), kKey + QStringLiteral("\nx"),
                                  QSize(732, 468)));
        QVERIFY(!page_room::write(dir.filePath(QStringLiteral("paginas.txt")), kKey, QSize()));
        // A file where its folder should be.
        writeBytes(dir.filePath(QStringLiteral("cache")), "x");
        QVERIFY(!page_room::write(dir.filePath(QStringLiteral("cache/paginas.txt")), kKey, QSize(732, 468)));
    }
};

QTEST_MAIN(TestPageRoomFile)
#include "test_page_room.moc"
