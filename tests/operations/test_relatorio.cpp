// The diagnostic report against the emulated device, through the library and through the
// Integrador service: its sections, a call that fails inside it, and no secret anywhere in the file.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "device/call_journal.h"
#include "device/driver_library.h"
#include "device/integrador_exchange.h"
#include "operations/chamada.h"
#include "operations/relatorio.h"
#include "support/integrador_emulado.h"
#include "support/special_files.h"

namespace {

// Secrets planted where the report could pick them up; none may appear in it.
const QString kCodigo = QStringLiteral("C0d1g0-Pl4nt4d0");
const QString kChaveWifi = QStringLiteral("W1f1-Ch4v3-Pl4nt4d4");
const QString kSenhaPppoe = QStringLiteral("PPP0E-S3nh4-Pl4nt4d4");
const QString kSenhaProxy = QStringLiteral("Pr0xy-S3nh4-Pl4nt4d4");
const QString kSenhaQuebrada = QStringLiteral("Qu3br4d0-S3nh4");

QByteArray confRede() {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config><tipoInter>WIFI</tipoInter>"
               "<SSID>loja</SSID><seg>WPA-PERSONAL</seg><codigo>%1</codigo><tipoLan>PPPoE</tipoLan>"
               "<usuario>cliente</usuario><senha>%2</senha><proxy>1</proxy><proxy_ip>10.0.0.9</proxy_ip>"
               "<proxy_porta>3128</proxy_porta><proxy_user>px</proxy_user><proxy_senha>%3</proxy_senha>"
               "</config>")
        .arg(kChaveWifi, kSenhaPppoe, kSenhaProxy)
        .toUtf8();
}

void grava(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString le(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class TestRelatorio : public QObject {
    Q_OBJECT
private slots:

    void noMfeEmulado_data() {
        QTest::addColumn<bool>("integrador");
        QTest::newRow("biblioteca") << false;
        QTest::newRow("Integrador") << true;
    }
    void noMfeEmulado() {
        QFETCH(bool, integrador);
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        // A new emulated device for each access mode.
        qputenv("MFE_EMULADOR_DB", pasta.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
        IntegradorEmulado servico;
        std::unique_ptr<DeviceAccess> device;
        relatorio::Ambiente a;
        a.versaoPrograma = QStringLiteral("2.0.0.0");
        a.sistema = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        a.pastaArquivos = pasta.path();
        a.diario = pasta.filePath(QStringLiteral("chamadas.sqlite"));
        a.msgFalhaComunicacao = QStringLiteral("Falha na comunicação com o MFE.");
        a.agora = QDateTime::currentDateTime();
        if (integrador) {
            const QString root = pasta.filePath(QStringLiteral("Integrador"));
            QVERIFY(servico.start(QStringLiteral(INTEGRADOR_EMULADOR), root));
            device = std::make_unique<IntegradorExchange>(root);
            a.modoAcesso = QStringLiteral("INTEGRADOR");
            a.pastaIntegrador = root;
        } else {
            auto lib = std::make_unique<DriverLibrary>();
            QCOMPARE(lib->load(QStringLiteral(EMULATOR_LIBRARY)), DriverLibrary::LoadOutcome::Loaded);
            device = std::move(lib);
            a.modoAcesso = QStringLiteral("DLL");
            a.biblioteca = QStringLiteral(EMULATOR_LIBRARY);
            a.versaoBiblioteca = QStringLiteral("Versão da DLL: 01.05.00");
        }
        setJournalPath(a.diario);

        // The device is activated with the planted code, and the planted network settings go to the
        // device as well, so that its status answer carries them.
        const Resposta ativacao =
            chama(*device, mfe::ativarSAT(1, kCodigo, QStringLiteral("11222333000181"), 35));
        QVERIFY2(ativacao.codigoIgual("04000"), qPrintable(ativacao.retorno()));
        grava(pasta.filePath(QStringLiteral("ConfRede.xml")), confRede());
        grava(pasta.filePath(QStringLiteral("ConfRedeMFE1.xml")), confRede());
        grava(pasta.filePath(QStringLiteral("ConfRedeMFE2.xml")),
              "<config><senha>" + kSenhaQuebrada.toUtf8());
        chama(*device, mfe::configurarInterfaceDeRede(kCodigo, confRede()));

        // The MFE layout's call fails inside the report; the rest answer.
        QStringList passos;
        const Chamada chamada = [&](const DeviceRequest& pedido) -> std::optional<Resposta> {
            if (pedido.function == MfeFunction::ConsultarStatusOperacionalMFE)
                return Resposta(QStringLiteral("Falha simulada: o MFE não respondeu"));
            return chama(*device, pedido);
        };
        const relatorio::Relatorio r =
            relatorio::gera(a, kCodigo, chamada, [&](int passo, int total, const QString& d) {
                passos << QStringLiteral("%1/%2 %3").arg(passo).arg(total).arg(d);
            });
        setJournalPath({});
        QCOMPARE(passos.size(), 4);
        QCOMPARE(passos.first(), QStringLiteral("1/4 Consulta do MFE"));
        QCOMPARE(r.numeroSerie, QStringLiteral("900004019"));

        const auto path = relatorio::grava(r, pasta.filePath(QStringLiteral("relatorios")), a.agora);
        QVERIFY(path);
        QVERIFY(QFileInfo(*path).fileName().startsWith(QLatin1String("Relatorio_MFE_900004019_")));
        const QString html = le(*path);
        QCOMPARE(html, r.html);

        for (const char* secao : {"Resumo", "Programa", "Consulta do MFE", "Status operacional (leiaute SAT)",
                                  "Status operacional (leiaute MFE)", "SuperLog", "Configuração de rede",
                                  "Últimas chamadas ao MFE", "Anexo: log completo do MFE"})
            QVERIFY2(html.contains(QStringLiteral("<h2>%1</h2>").arg(QString::fromUtf8(secao))) ||
                         html.contains(QStringLiteral("<h2>%1:").arg(QString::fromUtf8(secao))),
                     secao);
        QVERIFY(html.contains(QStringLiteral("<td class=\"r\">Número de Série</td><td>900004019</td>")));
        QVERIFY(html.contains(QStringLiteral("Falha simulada: o MFE não respondeu")));
        QVERIFY(html.contains(QStringLiteral("SuperLog KODRA")));
        QVERIFY(html.contains(QStringLiteral("<td>ConsultarStatusOperacional</td>")));
        QVERIFY(html.contains(integrador ? a.pastaIntegrador.toHtmlEscaped() : QStringLiteral("01.05.00")));
        QVERIFY(html.contains(QStringLiteral("<codigo>••••</codigo>").toHtmlEscaped()));

        // Self-contained: nothing runs and nothing is fetched.
        QVERIFY(!html.contains(QLatin1String("<script"), Qt::CaseInsensitive));
        QVERIFY(!html.contains(QRegularExpression(QStringLiteral("\\b(src|href)\\s*="))));
        QVERIFY(!html.contains(QLatin1String("url("), Qt::CaseInsensitive));

        for (const QString& segredo :
             {kCodigo, kChaveWifi, kSenhaPppoe, kSenhaProxy, kSenhaQuebrada})
            QVERIFY2(!html.contains(segredo), qPrintable(segredo));
    }

    // Whatever stands under a network file's name, the report neither waits on it nor reads it
    // without end: a pipe, a device, a folder or a file too large is named in its section as such;
    // a link to a regular file is followed.
    void arquivosDeRedeEspeciais_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nota");
        QTest::newRow("pipe")
            << "pipe"
            << "ConfRede.xml: não é um arquivo comum (pipe, dispositivo ou soquete); não foi lido.";
        QTest::newRow("link to /dev/zero")
            << "link to /dev/zero"
            << "ConfRede.xml: não é um arquivo comum (pipe, dispositivo ou soquete); não foi lido.";
        QTest::newRow("folder") << "folder"
                                << "ConfRede.xml: é uma pasta, não um arquivo; não foi lido.";
        QTest::newRow("too large") << "too large"
                                   << "ConfRede.xml: tem 1048577 bytes, acima do limite de 1048576 bytes; "
                                      "não foi lido.";
        QTest::newRow("link to a file") << "link to a file"
                                        << "loja-pelo-link";
    }
    void arquivosDeRedeEspeciais() {
#ifndef Q_OS_UNIX
        QSKIP("pipes and links are made the Unix way");
#endif
        QFETCH(QString, tipo);
        QFETCH(QString, nota);
        QTemporaryDir pasta;
        const QString path = pasta.filePath(QStringLiteral("ConfRede.xml"));
        if (tipo == QLatin1String("pipe")) {
            QVERIFY(makeFifo(path));
        } else if (tipo == QLatin1String("link to /dev/zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (tipo == QLatin1String("folder")) {
            QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("ConfRede.xml")));
        } else if (tipo == QLatin1String("too large")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(1024 * 1024 + 1));
        } else {
            grava(pasta.filePath(QStringLiteral("real.xml")), "<config><SSID>loja-pelo-link</SSID></config>");
            QVERIFY(QFile::link(pasta.filePath(QStringLiteral("real.xml")), path));
        }
        grava(pasta.filePath(QStringLiteral("ConfRedeMFE1.xml")), "<config><SSID>loja-um</SSID></config>");
        relatorio::Ambiente a;
        a.pastaArquivos = pasta.path();
        a.agora = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        const relatorio::Relatorio r =
            relatorio::gera(a, kCodigo, [](const DeviceRequest&) { return std::optional<Resposta>(); });
        QVERIFY2(r.html.contains(nota.toHtmlEscaped()), qPrintable(r.html));
        // The other files have their own lines.
        QVERIFY(r.html.contains(QStringLiteral("loja-um")));
        QVERIFY(r.html.contains(QStringLiteral("ConfRedeMFE2.xml: arquivo ausente.")));
    }

    // Told to stop, the report makes no further call and comes back interrupted, with no text.
    void paradoNoMeio() {
        relatorio::Ambiente a;
        a.agora = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        int chamadas = 0;
        const relatorio::Relatorio r = relatorio::gera(
            a, kCodigo,
            [&](const DeviceRequest&) {
                ++chamadas;
                return std::optional<Resposta>(Resposta(QStringLiteral("000001|10000|ok")));
            },
            {}, [&] { return chamadas == 2; });
        QCOMPARE(chamadas, 2);
        QVERIFY(r.interrompido);
        QVERIFY(r.html.isEmpty());

        // Never told to stop: every call, and a whole report.
        chamadas = 0;
        const relatorio::Relatorio inteiro = relatorio::gera(
            a, kCodigo,
            [&](const DeviceRequest&) {
                ++chamadas;
                return std::optional<Resposta>();
            },
            {}, [] { return false; });
        QCOMPARE(chamadas, 4);
        QVERIFY(!inteiro.interrompido);
        QVERIFY(inteiro.html.startsWith(QLatin1String("<!DOCTYPE html>")));
    }

    // No call could be made at all: the report is still written, saying so.
    void semAcesso() {
        relatorio::Ambiente a;
        a.modoAcesso = QStringLiteral("DLL");
        a.agora = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        const relatorio::Relatorio r =
            relatorio::gera(a, kCodigo, [](const DeviceRequest&) { return std::optional<Resposta>(); });
        QCOMPARE(r.numeroSerie, QString());
        QCOMPARE(r.veredito.estado, verificacao::Estado::CRITICAL);
        QCOMPARE(r.html.count(QStringLiteral("Chamada não realizada")), 4);
        QVERIFY(r.html.contains(QStringLiteral("sem comunicação com o MFE")));
        QCOMPARE(relatorio::nomeDoArquivo(r.numeroSerie, a.agora),
                 QStringLiteral("Relatorio_MFE_sem_serie_20260102_030405.html"));
        QCOMPARE(relatorio::nomeDoArquivo(QStringLiteral("../9/x y"), a.agora),
                 QStringLiteral("Relatorio_MFE_9xy_20260102_030405.html"));
    }
};

QTEST_GUILESS_MAIN(TestRelatorio)
#include "test_relatorio.moc"
