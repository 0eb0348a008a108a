// The files a network configuration send leaves in the program's folder: written owner-only and read
// back without line breaks, a stale one removed, and a file that cannot be written stopping the send.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "operations/envio_rede_arquivos.h"
#include "support/file_modes.h"

namespace {

QByteArray conteudo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestEnvioRedeArquivos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTheUsualCreationMask(); }

    // Each file's text as read back, in the order of the files; a file the send removes reads as
    // none and is gone, even when an earlier send left it.
    void gravaEReleNaOrdem() {
        QTemporaryDir pasta;
        QFile antigo(pasta.filePath(QStringLiteral("ConfRedeProxy.xml")));
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("<velho/>");
        antigo.close();

        const envio_rede::ArquivosGravados g = envio_rede::gravaArquivos(
            pasta.path(),
            {{QStringLiteral("ConfRede.xml"), QByteArray("<config>\r\n<a>1</a>\n</config>\r\n")},
             {QStringLiteral("ConfRedeProxy.xml"), std::nullopt}});

        QVERIFY(!g.falha);
        QCOMPARE(g.textos, (envio_rede::Textos{QByteArray("<config><a>1</a></config>"), std::nullopt}));
        const QString escrito = pasta.filePath(QStringLiteral("ConfRede.xml"));
        QCOMPARE(conteudo(escrito), QByteArray("<config>\r\n<a>1</a>\n</config>\r\n"));
        QVERIFY(!openToOthers(escrito));  // they may hold passwords
        QVERIFY(!QFile::exists(antigo.fileName()));
    }

    // A name that cannot be written (a folder stands there) stops the send with its message:
    // nothing is read back, and no file after it is written.
    void arquivoNaoGravadoPara() {
        QTemporaryDir pasta;
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("ConfRede.xml")));

        const envio_rede::ArquivosGravados g =
            envio_rede::gravaArquivos(pasta.path(), {{QStringLiteral("ConfRede.xml"), QByteArray("<a/>")},
                                                     {QStringLiteral("Outro.xml"), QByteArray("<b/>")}});

        QVERIFY(g.falha);
        QVERIFY2(g.falha->startsWith(QStringLiteral("Não foi possível gravar o arquivo ConfRede.xml: ")),
                 qPrintable(*g.falha));
        QVERIFY(g.falha->endsWith(QStringLiteral("\n\rNada foi enviado ao MFE.")));
        QVERIFY(g.textos.isEmpty());
        QVERIFY(!QFile::exists(pasta.filePath(QStringLiteral("Outro.xml"))));
    }
};

QTEST_GUILESS_MAIN(TestEnvioRedeArquivos)
#include "test_envio_rede_arquivos.moc"
