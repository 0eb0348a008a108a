// Saving the diagnostic report in its folder: each report a new file of its own, never replacing
// anything, whatever already lies under its name.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "operations/relatorio.h"
#include "support/file_bytes.h"
#include "support/file_modes.h"
#include "support/output_targets.h"

namespace {

// Every save in this file uses this one instant, so each report asks for the same file name and
// later saves are forced onto the numbered names, as the names checked in mesmoSegundo show.
const QDateTime kQuando(QDate(2026, 12, 13), QTime(10, 0, 0));

// The marker goes into the HTML so each saved file's bytes can be told from the others'; the
// serial number stays fixed, so all reports share one name.
relatorio::Relatorio umRelatorio(const QString& marca) {
    relatorio::Relatorio r;
    r.html = QStringLiteral("<!DOCTYPE html><html><body>%1</body></html>").arg(marca);
    r.numeroSerie = QStringLiteral("900004019");
    return r;
}

}  // namespace

class TestRelatorioGravacao : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test, so files are created under the usual creation mask when
    // openToOthers checks their permissions.
    void initTestCase() { useTheUsualCreationMask(); }

    // Two reports of the same device in the same second: two files, neither overwritten.
    void mesmoSegundo() {
        QTemporaryDir pasta;
        QStringList nomes;
        // Three saves with the same serial and instant: the first takes the plain name, the next
        // ones get the suffixes _2 and _3.
        for (const char* marca : {"primeiro", "segundo", "terceiro"}) {
            const auto path =
                relatorio::grava(umRelatorio(QString::fromLatin1(marca)), pasta.path(), kQuando);
            QVERIFY(path);
            // The file must hold exactly the report's HTML encoded as UTF-8, nothing added.
            QCOMPARE(readAll(*path), umRelatorio(QString::fromLatin1(marca)).html.toUtf8());
            QVERIFY(!openToOthers(*path));
            nomes << QFileInfo(*path).fileName();
        }
        QCOMPARE(nomes, (QStringList{"Relatorio_MFE_900004019_20261213_100000.html",
                                     "Relatorio_MFE_900004019_20261213_100000_2.html",
                                     "Relatorio_MFE_900004019_20261213_100000_3.html"}));
        // Reading the first file again after the later saves proves none of them wrote over it.
        QCOMPARE(readAll(pasta.filePath(nomes.first())),
                 umRelatorio(QStringLiteral("primeiro")).html.toUtf8());
    }

    // Anything under the report's name (a FIFO, a device, a link...) is passed over, untouched.
    void nomeOcupado_data() {
        // Each row puts a different kind of entry at the report's first name before saving.
        QTest::addColumn<OutputTarget>("kind");
        QTest::newRow("arquivo comum") << OutputTarget::Regular;
        QTest::newRow("link para arquivo") << OutputTarget::LinkToRegular;
        QTest::newRow("link para nada") << OutputTarget::LinkToNothing;
        QTest::newRow("FIFO") << OutputTarget::Fifo;
        QTest::newRow("dispositivo") << OutputTarget::CharDevice;
        QTest::newRow("link para dispositivo") << OutputTarget::LinkToDevice;
        QTest::newRow("socket") << OutputTarget::Socket;
        QTest::newRow("pasta") << OutputTarget::Folder;
    }
    void nomeOcupado() {
        QFETCH(OutputTarget, kind);
        QTemporaryDir pasta;
        const QString primeiro = relatorio::nomeDoArquivo(QStringLiteral("900004019"), kQuando);
        // makeOutputTarget gives a non-empty reason when this kind of entry can't be made here,
        // and the row is skipped rather than failed.
        if (const QString skip = makeOutputTarget(kind, pasta.filePath(primeiro)); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        // The folder's state is taken before saving, so anything touched or removed shows up in
        // the comparison below.
        const auto antes = folderState(pasta.path());
        const auto path = relatorio::grava(umRelatorio(QStringLiteral("novo")), pasta.path(), kQuando);
        QVERIFY(path);
        // With the first name taken, the save must land on the name with suffix 2.
        QCOMPARE(QFileInfo(*path).fileName(),
                 relatorio::nomeDoArquivo(QStringLiteral("900004019"), kQuando, 2));
        QCOMPARE(readAll(*path), umRelatorio(QStringLiteral("novo")).html.toUtf8());
        // Taking out the one new file must leave the folder exactly as it was before.
        auto depois = folderState(pasta.path());
        depois.remove(QFileInfo(*path).fileName());
        QCOMPARE(depois, antes);
    }

    void pastaQueNaoPodeSerCriada() {
        QTemporaryDir pasta;
        // A FIFO stands where the report folder should go, so the folder can't be created there.
        const QString fifo = pasta.filePath(QStringLiteral("relatorios"));
        if (const QString skip = makeOutputTarget(OutputTarget::Fifo, fifo); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        QString erro;
        // The save must fail and its error must name the path it could not use.
        QVERIFY(!relatorio::grava(umRelatorio(QStringLiteral("x")), fifo, kQuando, &erro));
        QVERIFY(erro.contains(fifo));
        // The FIFO must still be there, of its own type, after the failed save.
        QCOMPARE(platform::entryStamp(fifo).type, platform::EntryType::Other);
    }
};

QTEST_GUILESS_MAIN(TestRelatorioGravacao)
#include "test_relatorio_gravacao.moc"
