// The diagnostic report against the emulated device, through the library and through the
// Integrador service: its sections, a call that fails inside it, and no secret anywhere in the file.
#include <time.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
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
// Written only into ConfRedeMFE2.xml, inside an element that is never closed, so the last check of
// noMfeEmulado also covers a file that is not well-formed XML.
const QString kSenhaQuebrada = QStringLiteral("Qu3br4d0-S3nh4");

// Builds network settings that carry the three planted secrets in the codigo, senha and
// proxy_senha elements. The same bytes go to two files and to the device, so each secret has more
// than one way into the report. noMfeEmulado expects the codigo element to come out as four
// bullets.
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

// Writes the bytes over whatever the file held. A failed open records a failure and returns from
// this helper only, so the calling test goes on and its later checks show what is missing.
void grava(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty string when the file cannot be opened, so a later comparison with the report's
// text fails instead of stopping here.
QString le(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What the HTML validator says of a page: empty when it finds neither error nor warning.
QString validador(const QString& html) {
    // Runs the program the build names in TIDY_PROGRAM, which reads the page from standard input;
    // -errors makes it print only its findings, not a tidied copy of the page.
    QProcess tidy;
    tidy.start(QStringLiteral(TIDY_PROGRAM),
               {QStringLiteral("-errors"), QStringLiteral("-quiet"), QStringLiteral("-utf8")});
    // A non-empty text here makes the caller's QVERIFY2 fail with this reason, so a validator that
    // cannot start is never taken for a valid page.
    if (!tidy.waitForStarted()) return QStringLiteral("tidy não executou");
    tidy.write(html.toUtf8());
    // Closing the write side gives the program end of input. Without it the program would keep
    // waiting for more HTML and the 60-second wait below would run out.
    tidy.closeWriteChannel();
    if (!tidy.waitForFinished(60000)) return QStringLiteral("tidy não terminou");
    // Both streams are read because findings may go to either. Any text at all counts as a
    // finding, even when the exit code is 0.
    const QString saida = QString::fromUtf8(tidy.readAllStandardError() + tidy.readAllStandardOutput());
    return tidy.exitCode() == 0 && saida.trimmed().isEmpty()
               ? QString()
               : QStringLiteral("%1: %2").arg(tidy.exitCode()).arg(saida);
}

// An MFE-layout status answer with the fields the summary reads set; the others hold plain values.
QString statusMfe(const QString& ultimaTransmissao, const QString& vencimento, const QString& estado,
                  const QString& pendentes) {
    // Fifty-eight fields, indexes 0 to 57, are all "0" unless set below. Index 5 carries the
    // serial number the report takes from this answer, as fatosEmJson shows.
    QStringList f(58, QStringLiteral("0"));
    f[0] = QStringLiteral("123456");
    f[1] = QStringLiteral("10000");
    f[2] = QStringLiteral("Resposta com Sucesso");
    f[3] = f[4] = QString();
    f[5] = QStringLiteral("900004019");
    f[23] = ultimaTransmissao;
    f[26] = vencimento;
    f[27] = estado;
    f[57] = pendentes;
    // Joined with a trailing separator, so 58 fields give 58 '|' characters.
    return f.join(QLatin1Char('|')) + QLatin1Char('|');
}

// The report's four calls answered from a table: the query, the two status layouts, the log.
Chamada respostas(const QString& consulta, const QString& status) {
    // Captures both texts by value, so the callable can outlive the arguments. Each Resposta's
    // second argument repeats the first field of its text, the same pairing textoDaFalha uses to
    // tie a call to its journal entry.
    return [=](const DeviceRequest& pedido) -> std::optional<Resposta> {
        switch (pedido.function) {
            case MfeFunction::ConsultarSAT:
                return Resposta(consulta, QStringLiteral("111111"));
            // Both status layouts get the same text, so the report's SAT-layout and MFE-layout
            // sections read the same answer.
            case MfeFunction::ConsultarStatusOperacional:
            case MfeFunction::ConsultarStatusOperacionalMFE:
                return Resposta(status, QStringLiteral("222222"));
            // Any other function gets an answer whose sixth field, index 5, is the Base64 of one
            // timestamped log line. Default covers it, so three cases answer all four of the
            // report's calls.
            default:
                return Resposta(QStringLiteral("333333|15000|Transferencia completa|||") +
                                    QString::fromLatin1(QByteArray("20260615100000|linha um\n").toBase64()) +
                                    QLatin1Char('|'),
                                QStringLiteral("333333"));
        }
    };
}

// A call of the journal, ended at that moment (UTC).
JournalEntry chamadaNoDiario(const QDateTime& quando, const QString& funcao, const QString& codigo,
                             const QString& mensagem, const QString& falha = {}) {
    // Fills a journal entry the way the device layer records a call. programa and comando keep
    // their defaults, and the session stays 424242 unless a test overwrites it, as textoDaFalha
    // does.
    JournalEntry e;
    e.quando = quando;
    e.modo = QStringLiteral("INTEGRADOR");
    e.funcao = funcao;
    e.sessao = 424242;
    e.codigo = codigo;
    e.mensagem = mensagem;
    e.falha = falha;
    e.duracaoMs = 12;
    return e;
}

// The rows of the table under a section's heading, each as its cells' text.
QList<QStringList> linhasDaTabela(const QString& html, const QString& secao) {
    // The search runs from the heading to the first closing table tag after it, so only that
    // section's table is read. The heading must match exactly, so a heading with more text after
    // its title is not found and an empty list comes back.
    const qsizetype inicio = html.indexOf(QStringLiteral("<h2>%1</h2>").arg(secao));
    const qsizetype fim = html.indexOf(QLatin1String("</table>"), inicio);
    if (inicio < 0 || fim < 0) return {};
    QList<QStringList> linhas;
    // Neither pattern lets '.' cross a line break, so a row or cell written over several lines is
    // not matched. The lazy '.*?' ends each match at the first closing tag.
    static const QRegularExpression kLinha(QStringLiteral("<tr[^>]*>(.*?)</tr>"));
    static const QRegularExpression kCelula(QStringLiteral("<td[^>]*>(.*?)</td>"));
    for (const auto& l : kLinha.globalMatch(html.mid(inicio, fim - inicio))) {
        QStringList celulas;
        // Cells are kept as the raw HTML between the tags, with entities not decoded. Expected
        // values that hold special characters must therefore be written escaped.
        for (const auto& c : kCelula.globalMatch(l.captured(1))) celulas << c.captured(1);
        // Rows without td cells, such as a heading row of th cells, are dropped, so index 0 is the
        // first data row.
        if (!celulas.isEmpty()) linhas << celulas;
    }
    return linhas;
}

}  // namespace

// Exercises the report module three ways. gera runs end to end against the emulated device and
// also with scripted answers, and the fatos, html and json steps run one at a time on hand-built
// steps and journal entries.
class TestRelatorio : public QObject {
    Q_OBJECT
private slots:
    // Every time of the report in the zone of São Paulo, which has kept -03:00 all year since 2019.
    void initTestCase() {
        // Set before any local time is computed. tzset makes the C library read the new TZ. Times
        // built below without a zone, such as a.agora, are local time, so 12:00 on the local clock
        // comes out as 12:00:00-03:00.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }

    // Runs the same end-to-end test once through the driver library and once through the
    // Integrador exchange.
    void noMfeEmulado_data() {
        QTest::addColumn<bool>("integrador");
        QTest::newRow("biblioteca") << false;
        QTest::newRow("Integrador") << true;
    }
    void noMfeEmulado() {
        QFETCH(bool, integrador);
        // Removed with all its files when the test ends. It holds the device database, the
        // journal, the network files and the saved report.
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        // A new emulated device for each access mode.
        qputenv("MFE_EMULADOR_DB", pasta.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
        // Declared before device, so it is destroyed after it: the exchange object goes away
        // before the service object does.
        IntegradorEmulado servico;
        std::unique_ptr<DeviceAccess> device;
        relatorio::Ambiente a;
        a.versaoPrograma = QStringLiteral("2.0.0.0");
        a.sistema = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        a.pastaArquivos = pasta.path();
        a.diario = pasta.filePath(QStringLiteral("chamadas.sqlite"));
        a.msgFalhaComunicacao = QStringLiteral("Falha na comunicação com o MFE.");
        // The same moment is passed again to grava below, so the file name and the report share
        // one clock reading.
        a.agora = QDateTime::currentDateTime();
        if (integrador) {
            const QString root = pasta.filePath(QStringLiteral("Integrador"));
            // The service and the exchange share one root folder, which is also the folder the
            // report is told to show in Integrador mode. A check further down looks for it.
            QVERIFY(servico.start(QStringLiteral(INTEGRADOR_EMULADOR), root));
            device = std::make_unique<IntegradorExchange>(root);
            a.modoAcesso = QStringLiteral("INTEGRADOR");
            a.pastaIntegrador = root;
        } else {
            auto lib = std::make_unique<DriverLibrary>();
            // Any outcome other than Loaded ends this row, since QCOMPARE returns from the test
            // function.
            QCOMPARE(lib->load(QStringLiteral(EMULATOR_LIBRARY)), DriverLibrary::LoadOutcome::Loaded);
            device = std::move(lib);
            a.modoAcesso = QStringLiteral("DLL");
            a.biblioteca = QStringLiteral(EMULATOR_LIBRARY);
            a.versaoBiblioteca = QStringLiteral("01.05.00");
        }
        // Calls made while this path is set are written to the journal the report reads, the setup
        // calls included. The path is cleared again once the report is made.
        setJournalPath(a.diario);

        // The device is activated with the planted code, and the planted network settings go to the
        // device as well, so that its status answer carries them.
        const Resposta ativacao =
            chama(*device, mfe::ativarSAT(1, kCodigo, QStringLiteral("11222333000181"), 35));
        // Activation must answer with code 04000. Otherwise the device's own text is printed as
        // the reason for the failure.
        QVERIFY2(ativacao.codigoIgual("04000"), qPrintable(ativacao.retorno()));
        grava(pasta.filePath(QStringLiteral("ConfRede.xml")), confRede());
        grava(pasta.filePath(QStringLiteral("ConfRedeMFE1.xml")), confRede());
        // Cut off after the opening senha tag, so the file is not well-formed XML yet still holds
        // a secret.
        grava(pasta.filePath(QStringLiteral("ConfRedeMFE2.xml")),
              "<config><senha>" + kSenhaQuebrada.toUtf8());
        chama(*device, mfe::configurarInterfaceDeRede(kCodigo, confRede()));

        // The MFE layout's call fails inside the report; the rest answer.
        QStringList passos;
        // Captures device by reference, so device must outlive gera's run. The MFE-layout status
        // call gets an answer made from one bare text with no fields, while every other call goes
        // to the emulated device.
        const Chamada chamada = [&](const DeviceRequest& pedido) -> std::optional<Resposta> {
            if (pedido.function == MfeFunction::ConsultarStatusOperacionalMFE)
                return Resposta(QStringLiteral("Falha simulada: o MFE não respondeu"));
            return chama(*device, pedido);
        };
        // The progress callback gets the step number, the total and a description; four calls give
        // four entries.
        const relatorio::Relatorio r =
            relatorio::gera(a, kCodigo, chamada, [&](int passo, int total, const QString& d) {
                passos << QStringLiteral("%1/%2 %3").arg(passo).arg(total).arg(d);
            });
        // Cleared before the temporary folder holding the journal is removed at the end of the
        // test.
        setJournalPath({});
        QCOMPARE(passos.size(), 4);
        QCOMPARE(passos.first(), QStringLiteral("1/4 Consulta do MFE"));
        // The serial number here comes from the emulated device's answers, not from statusMfe.
        QCOMPARE(r.numeroSerie, QStringLiteral("900004019"));

        // grava returns an optional path, and an empty one means nothing was written. The file
        // name starts with Relatorio_MFE_ and the serial, the pattern semAcesso checks through
        // nomeDoArquivo.
        const auto path = relatorio::grava(r, pasta.filePath(QStringLiteral("relatorios")), a.agora);
        QVERIFY(path);
        QVERIFY(QFileInfo(*path).fileName().startsWith(QLatin1String("Relatorio_MFE_900004019_")));
        const QString html = le(*path);
        // The saved file must hold exactly the text kept in r.html.
        QCOMPARE(html, r.html);

        // Some headings carry a colon and more text after the title, as the summary's does with
        // its verdict, so either form of heading is accepted.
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
        // Only the current access mode's details are checked: the Integrador folder, escaped the
        // way the page escapes it, or the library version.
        QVERIFY(html.contains(integrador ? a.pastaIntegrador.toHtmlEscaped() : QStringLiteral("01.05.00")));
        // The page shows the network XML as text, so the masked codigo element is expected in
        // escaped form, with the value as four bullets.
        QVERIFY(html.contains(QStringLiteral("<codigo>••••</codigo>").toHtmlEscaped()));
        const QString erros = validador(html);
        QVERIFY2(erros.isEmpty(), qPrintable(erros));

        // Self-contained: nothing runs and nothing is fetched.
        QVERIFY(!html.contains(QLatin1String("<script"), Qt::CaseInsensitive));
        // Matches src or href followed by optional spaces and '=', the form of an attribute. The
        // word boundary keeps names that merely end in src from counting.
        QVERIFY(!html.contains(QRegularExpression(QStringLiteral("\\b(src|href)\\s*="))));
        QVERIFY(!html.contains(QLatin1String("url("), Qt::CaseInsensitive));

        // kCodigo reaches the report through the activation and as gera's argument. The other four
        // reach it only through the network files and the device's settings. None may appear
        // anywhere in the page.
        for (const QString& segredo : {kCodigo, kChaveWifi, kSenhaPppoe, kSenhaProxy, kSenhaQuebrada})
            QVERIFY2(!html.contains(segredo), qPrintable(segredo));
    }

    // Whatever stands under a network file's name, the report neither waits on it nor reads it
    // without end: a pipe, a device, a folder or a file too large is named in its section as such;
    // a link to a regular file is followed.
    void arquivosDeRedeEspeciais_data() {
        // Each row names what is placed under ConfRede.xml and the text the network section must
        // then contain.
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
        // One byte over the limit: 1024 * 1024 + 1 = 1048577 against 1048576, the size the "too
        // large" branch creates.
        QTest::newRow("too large") << "too large"
                                   << "ConfRede.xml: tem 1048577 bytes, acima do limite de 1048576 bytes; "
                                      "não foi lido.";
        // For a link to a regular file, the expected text is the SSID inside the linked file,
        // which shows the file was read through the link.
        QTest::newRow("link to a file") << "link to a file"
                                        << "loja-pelo-link";
    }
    void arquivosDeRedeEspeciais() {
#ifndef Q_OS_UNIX
        // On other systems the test is skipped before any file is made.
        QSKIP("pipes and links are made the Unix way");
#endif
        QFETCH(QString, tipo);
        QFETCH(QString, nota);
        // Validity is not checked here. If the folder was not made, the file creations below fail
        // their QVERIFY.
        QTemporaryDir pasta;
        const QString path = pasta.filePath(QStringLiteral("ConfRede.xml"));
        if (tipo == QLatin1String("pipe")) {
            QVERIFY(makeFifo(path));
        } else if (tipo == QLatin1String("link to /dev/zero")) {
            // A link whose target is an endless device gets the same note as the pipe, so the
            // report judges the link by what it points to.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (tipo == QLatin1String("folder")) {
            QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("ConfRede.xml")));
        } else if (tipo == QLatin1String("too large")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize grows the empty file to 1048577 bytes without writing them, and the note
            // states that size next to the limit.
            QVERIFY(f.resize(1024 * 1024 + 1));
        } else {
            grava(pasta.filePath(QStringLiteral("real.xml")), "<config><SSID>loja-pelo-link</SSID></config>");
            QVERIFY(QFile::link(pasta.filePath(QStringLiteral("real.xml")), path));
        }
        // ConfRedeMFE1.xml is a regular file and ConfRedeMFE2.xml is never made, so in every row
        // the last checks see one file read and one reported absent.
        grava(pasta.filePath(QStringLiteral("ConfRedeMFE1.xml")), "<config><SSID>loja-um</SSID></config>");
        relatorio::Ambiente a;
        a.pastaArquivos = pasta.path();
        a.agora = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        const relatorio::Relatorio r =
            relatorio::gera(a, kCodigo, [](const DeviceRequest&) { return std::optional<Resposta>(); });
        // The expected note is escaped because the page escapes text. On a miss, the whole page is
        // printed.
        QVERIFY2(r.html.contains(nota.toHtmlEscaped()), qPrintable(r.html));
        // The other files have their own lines.
        QVERIFY(r.html.contains(QStringLiteral("loja-um")));
        QVERIFY(r.html.contains(QStringLiteral("ConfRedeMFE2.xml: arquivo ausente.")));
    }

    // Told to stop, the report makes no further call and comes back interrupted, with no text.
    void paradoNoMeio() {
        // The stop predicate is asked before the next call. After the first call chamadas is 1 and
        // the predicate says no; after the second it is 2 and says yes, so the third call is never
        // made.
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
        // An interrupted report carries no page, so nothing half-made is there to save.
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
        // All four calls are made even though each returns nothing, and the report still comes out
        // whole.
        QCOMPARE(chamadas, 4);
        QVERIFY(!inteiro.interrompido);
        QVERIFY(inteiro.html.startsWith(QLatin1String("<!DOCTYPE html>")));
    }

    // No call could be made at all: the report is still written, saying so.
    void semAcesso() {
        relatorio::Ambiente a;
        a.modoAcesso = QStringLiteral("DLL");
        a.agora = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        // With no call made at all, the serial stays empty, the verdict is CRITICAL and each of
        // the four call sections says its call was not made.
        const relatorio::Relatorio r =
            relatorio::gera(a, kCodigo, [](const DeviceRequest&) { return std::optional<Resposta>(); });
        QCOMPARE(r.numeroSerie, QString());
        QCOMPARE(r.veredito.estado, verificacao::Estado::CRITICAL);
        QCOMPARE(r.html.count(QStringLiteral("Chamada não realizada")), 4);
        QVERIFY(r.html.contains(QStringLiteral("sem comunicação com o MFE")));
        // An empty serial becomes sem_serie, and a.agora gives the yyyyMMdd_HHmmss part, here
        // 20260102_030405.
        QCOMPARE(relatorio::nomeDoArquivo(r.numeroSerie, a.agora),
                 QStringLiteral("Relatorio_MFE_sem_serie_20260102_030405.html"));
        // From "../9/x y" the dots, slashes and space are dropped and 9xy is kept, so the serial
        // cannot add folders to the name.
        QCOMPARE(relatorio::nomeDoArquivo(QStringLiteral("../9/x y"), a.agora),
                 QStringLiteral("Relatorio_MFE_9xy_20260102_030405.html"));
    }

    // The summary always states the device's state, its pending CF-e, last transmission and
    // certificate expiry, and the verdict the monitoring check gives for the same answer.
    void resumoComOsFatos_data() {
        // Each row gives the two answers, the summary lines expected and the verdict word.
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("linhas");  // "label=value", in the summary's order
        QTest::addColumn<QString>("estado");
        // The certificate date is 16 days after a.agora and 25 CF-e are pending, so the verdict
        // names both reasons and stays WARNING.
        QTest::newRow("atenção: pendentes e certificado")
            << "111111|08000|SAT em operação||" << statusMfe("20260614120000", "20260701", "0", "25")
            << QStringList{"Estado do MFE=em operação, desbloqueado", "CF-e pendentes de envio=25",
                           "Última transmissão=14/06/2026 12:00:00 -03:00",
                           "Vencimento do certificado=01/07/2026 (em 16 dias)",
                           "Verificação=MFE WARNING - 25 CF-e pendentes de envio, certificado vence em 16 "
                           "dias"}
            << "WARNING";
        // An all-zero last transmission reads as "nenhuma" and state 1 as BLOQUEIO SEFAZ. The
        // certificate date is 530 days before a.agora, so it reads as expired. Together these give
        // CRITICAL.
        QTest::newRow("bloqueado, nunca transmitiu")
            << "111111|08000|SAT em operação||" << statusMfe("00000000000000", "20250101", "1", "0")
            << QStringList{"Estado do MFE=em operação, BLOQUEIO SEFAZ", "CF-e pendentes de envio=0",
                           "Última transmissão=nenhuma",
                           "Vencimento do certificado=01/01/2025 (vencido há 530 dias)",
                           "Verificação=MFE CRITICAL - MFE bloqueado (BLOQUEIO SEFAZ), certificado vencido "
                           "em "
                           "01/01/2025"}
            << "CRITICAL";
        // Both calls answer with a busy code, so every fact is shown as unknown rather than as
        // zero, and the verdict is WARNING, not CRITICAL.
        QTest::newRow("ocupado") << "111111|08098|SAT em processamento. Tente novamente.||"
                                 << "222222|10098|SAT em processamento. Tente novamente.||"
                                 << QStringList{"Estado do MFE=não respondeu à consulta (MFE ocupado)",
                                                "CF-e pendentes de envio=desconhecido",
                                                "Última transmissão=desconhecida",
                                                "Vencimento do certificado=desconhecido",
                                                "Verificação=MFE WARNING - MFE ocupado"}
                                 << "WARNING";
    }
    void resumoComOsFatos() {
        QFETCH(QString, consulta);
        QFETCH(QString, status);
        QFETCH(QStringList, linhas);
        QFETCH(QString, estado);
        relatorio::Ambiente a;
        a.modoAcesso = QStringLiteral("DLL");
        a.agora = QDateTime(QDate(2026, 6, 15), QTime(12, 0));
        const relatorio::Relatorio r = relatorio::gera(a, kCodigo, respostas(consulta, status));
        // The summary is the definition list from its opening tag to the next </dl>; the checks
        // look only inside it.
        const qsizetype inicio = r.html.indexOf(QLatin1String("<dl class=\"fatos\">"));
        const QString resumo = r.html.mid(inicio, r.html.indexOf(QLatin1String("</dl>"), inicio) - inicio);
        for (const QString& linha : linhas) {
            // section(u'=', 1) keeps everything after the first '=', so a value may itself hold
            // '='; the label is the part before it.
            const QString rotulo = linha.section(u'=', 0, 0), valor = linha.section(u'=', 1);
            QVERIFY2(
                resumo.contains(QStringLiteral("<dt>%1</dt><dd>%2</dd>").arg(rotulo, valor.toHtmlEscaped())),
                qPrintable(resumo));
        }
        // The check's own verdict on the same answer, word for word.
        QCOMPARE(r.veredito.estado == verificacao::Estado::CRITICAL, estado == QLatin1String("CRITICAL"));
        QVERIFY(resumo.contains(verificacao::resumo(r.veredito).toHtmlEscaped()));
        // CRITICAL gets the class falha and any other verdict gets atencao, with the verdict word
        // inside the span.
        QVERIFY(r.html.contains(QStringLiteral("<h2>Resumo: <span class=\"%1\">%2</span></h2>")
                                    .arg(estado == QLatin1String("CRITICAL") ? "falha" : "atencao", estado)));
        QCOMPARE(r.json.value(QStringLiteral("estado")).toString(), estado);
        QCOMPARE(r.json.value(QStringLiteral("resumo")).toString(), verificacao::resumo(r.veredito));
    }

    // The JSON carries the summary's facts as values: numbers as numbers, times with their offset,
    // null for what is not known.
    void fatosEmJson() {
        relatorio::Ambiente a;
        a.modoAcesso = QStringLiteral("DLL");
        a.biblioteca = QStringLiteral("libmfe.so");
        a.versaoBiblioteca = QStringLiteral("01.05.00");
        a.agora = QDateTime(QDate(2026, 6, 15), QTime(12, 0));
        // These are the same answers as the first row of resumoComOsFatos, now read back from the
        // JSON.
        const relatorio::Relatorio r = relatorio::gera(
            a, kCodigo,
            respostas("111111|08000|SAT em operação||", statusMfe("20260614120000", "20260701", "0", "25")));
        const QJsonObject mfe = r.json.value(QStringLiteral("mfe")).toObject();
        // toInt(-1) gives -1 when the key is absent or not an integral number, so a count stored
        // as text fails rather than matching.
        QCOMPARE(mfe.value(QStringLiteral("cfe_pendentes")).toInt(-1), 25);
        QCOMPARE(mfe.value(QStringLiteral("estado_operacao")).toInt(-1), 0);
        QCOMPARE(mfe.value(QStringLiteral("em_operacao")).toBool(), true);
        // The transmission time comes without a zone in the status answer and is written with the
        // local offset.
        QCOMPARE(mfe.value(QStringLiteral("ultima_transmissao")).toString(),
                 QStringLiteral("2026-06-14T12:00:00-03:00"));
        QCOMPARE(mfe.value(QStringLiteral("vencimento_certificado")).toString(),
                 QStringLiteral("2026-07-01"));
        QCOMPARE(r.json.value(QStringLiteral("gerado_em")).toString(),
                 QStringLiteral("2026-06-15T12:00:00-03:00"));
        QCOMPARE(r.json.value(QStringLiteral("numero_serie")).toString(), QStringLiteral("900004019"));
        // Two reasons: the 25 pending CF-e and a certificate 16 days from its date.
        QCOMPARE(r.json.value(QStringLiteral("motivos")).toArray().size(), 2);
        QCOMPARE(
            r.json.value(QStringLiteral("programa")).toObject().value(QStringLiteral("versao_biblioteca")),
            QJsonValue(QStringLiteral("01.05.00")));
        // pasta_integrador was never set on this Ambiente, so the key holds null, not an empty
        // string.
        QVERIFY(r.json.value(QStringLiteral("programa"))
                    .toObject()
                    .value(QStringLiteral("pasta_integrador"))
                    .isNull());
        const QJsonArray chamadas = r.json.value(QStringLiteral("chamadas")).toArray();
        QCOMPARE(chamadas.size(), 4);
        QCOMPARE(chamadas.at(0).toObject().value(QStringLiteral("funcao")).toString(),
                 QStringLiteral("ConsultarSAT"));
        QVERIFY(chamadas.at(0).toObject().value(QStringLiteral("falha")).isNull());
        // a.diario is not set, so no journal entries are read and there are no last errors.
        QCOMPARE(r.json.value(QStringLiteral("ultimos_erros")).toArray().size(), 0);
        // Only the top-level keys are checked: each must be lower case and hold no space.
        for (const QString& chave : r.json.keys())
            QVERIFY2(chave == chave.toLower() && !chave.contains(u' '), qPrintable(chave));

        // Nothing known of the device: every fact is null, none made up.
        const relatorio::Relatorio nada =
            relatorio::gera(a, kCodigo, [](const DeviceRequest&) { return std::optional<Resposta>(); });
        // Every call returns nothing, so each fact must be null; a zero or an empty date would be
        // a value nothing reported.
        const QJsonObject semMfe = nada.json.value(QStringLiteral("mfe")).toObject();
        for (const char* chave :
             {"cfe_pendentes", "estado_operacao", "ultima_transmissao", "vencimento_certificado"})
            QVERIFY2(semMfe.value(QLatin1String(chave)).isNull(), chave);
        QVERIFY(nada.json.value(QStringLiteral("numero_serie")).isNull());
        // In DLL mode, a call that was never made is recorded as sem_biblioteca.
        QCOMPARE(nada.json.value(QStringLiteral("chamadas"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .value(QStringLiteral("falha"))
                     .toString(),
                 QStringLiteral("sem_biblioteca"));
    }

    // The text of a failed call says what kind of failure it was: a busy answer is not silence, and
    // neither is a missing library; the access mode's generic failure text is not used for them.
    void textoDaFalha_data() {
        // Each row gives the access mode, the answer text ("-" for no answer at all), the failure
        // kind the journal holds, the kind expected, and the text the page must show.
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("resposta");  // "-": no call made
        QTest::addColumn<QString>("falhaNoDiario");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ocupado, DLL") << "DLL"
                                      << "111111|08098|SAT em processamento. Tente novamente.||"
                                      << ""
                                      << "ocupado"
                                      << "O MFE respondeu que está ocupado (código 08098)";
        // The same busy answer gives the same kind in both modes; here the journal's ocupado
        // agrees with the answer's code.
        QTest::newRow("ocupado, Integrador") << "INTEGRADOR"
                                             << "111111|08098|SAT em processamento. Tente novamente.||"
                                             << "ocupado"
                                             << "ocupado"
                                             << "O MFE respondeu que está ocupado (código 08098)";
        // The journal's sem_resposta wins over the busy code in the answer text, so the recorded
        // kind outranks what the text alone would give.
        QTest::newRow("sem resposta, Integrador") << "INTEGRADOR"
                                                  << "111111|08098|SAT em processamento. Tente novamente.||"
                                                  << "sem_resposta"
                                                  << "sem_resposta"
                                                  << "Nada respondeu a tempo: o Integrador não devolveu "
                                                     "resposta. Verifique se o Integrador está em execução.";
        QTest::newRow("sem resposta, DLL")
            << "DLL"
            << "111111|08098|SAT em processamento. Tente novamente.||"
            << "sem_resposta"
            << "sem_resposta"
            << "Nada respondeu: a chamada à biblioteca do MFE voltou sem resposta.";
        // No answer and no journal kind in DLL mode give sem_biblioteca. The page quotes the
        // library name, so the quotes appear escaped.
        QTest::newRow("sem biblioteca")
            << "DLL"
            << "-"
            << ""
            << "sem_biblioteca"
            << "a biblioteca do MFE (&quot;libmfe.so&quot;) não foi encontrada ou não carregou";
        // A bare message with no fields, plus the journal's sem_biblioteca, names the Integrador
        // folder instead of a library.
        QTest::newRow("sem pastas do Integrador")
            << "INTEGRADOR"
            << "Diretórios do Integrador não estão presentes."
            << "sem_biblioteca"
            << "sem_biblioteca"
            << "as pastas do Integrador não estão presentes em &quot;/srv/Integrador&quot;";
        // An empty text counts as no answer, not as an unreadable one.
        QTest::newRow("resposta vazia")
            << "DLL"
            << ""
            << ""
            << "sem_resposta"
            << "Nada respondeu: a chamada à biblioteca do MFE voltou sem resposta.";
        // Text that is not empty but has no return code is ilegivel.
        QTest::newRow("ilegível") << "DLL"
                                  << "a - b"
                                  << ""
                                  << "ilegivel"
                                  << "A resposta não pôde ser lida: não traz código de retorno.";
        // The journal entry still carries code 08098 in this row, yet a good answer gives no
        // failure, so the journal's code alone does not make one.
        QTest::newRow("resposta") << "DLL"
                                  << "111111|08000|SAT em operação||"
                                  << ""
                                  << ""
                                  << "MFE em operação";
    }
    void textoDaFalha() {
        QFETCH(QString, modo);
        QFETCH(QString, resposta);
        QFETCH(QString, falhaNoDiario);
        QFETCH(QString, falha);
        QFETCH(QString, texto);
        relatorio::Ambiente a;
        a.modoAcesso = modo;
        a.biblioteca = QStringLiteral("libmfe.so");
        a.pastaIntegrador = QStringLiteral("/srv/Integrador");
        a.msgFalhaComunicacao =
            QStringLiteral("Falha na comunicação. Verifique se a DLL \"libmfe.so\" está presente.");
        a.agora = QDateTime(QDate(2026, 6, 15), QTime(12, 0));
        // The step names the report section and the function. Its answer is left empty for the "-"
        // row, which is how a call that was never made is given.
        relatorio::Passo consulta{QStringLiteral("Consulta do MFE"), QStringLiteral("ConsultarSAT"), {}, {}};
        if (resposta != QLatin1String("-")) consulta.resposta = Resposta(resposta, QStringLiteral("111111"));
        // The device layer's record of the call: the same function and session number.
        JournalEntry e = chamadaNoDiario(a.agora, QStringLiteral("ConsultarSAT"), QStringLiteral("08098"), {},
                                         falhaNoDiario);
        // Set to the session the answer was built with, so the report ties this journal entry to
        // the step.
        e.sessao = 111111;
        // fatos gathers steps and journal entries into facts without making any call. html and
        // json then render those same facts, so both are checked against one result.
        const relatorio::Fatos f = relatorio::fatos(a, kCodigo, {consulta}, {e});
        QCOMPARE(f.passos.at(0).falha, falha);
        const QString html = relatorio::html(f, kCodigo);
        QVERIFY2(html.contains(texto), qPrintable(html));
        // The access mode's generic failure text, which names the library, is never the answer's.
        QVERIFY(!html.contains(a.msgFalhaComunicacao.toHtmlEscaped()));
        // An empty kind is written as JSON null, any other kind as its text.
        QCOMPARE(relatorio::json(f, kCodigo)
                     .value(QStringLiteral("chamadas"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .value(QStringLiteral("falha")),
                 falha.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(falha));
    }

    // The journal's calls, newest first, each time with its zone; a call that was not answered says
    // so; the failed ones are listed again as the last errors, newest first, with their kind.
    void diarioEUltimosErros() {
        QTemporaryDir pasta;
        relatorio::Ambiente a;
        a.modoAcesso = QStringLiteral("INTEGRADOR");
        a.diario = pasta.filePath(QStringLiteral("chamadas.sqlite"));
        a.agora = QDateTime(QDate(2026, 6, 15), QTime(12, 0));
        // 13:00 UTC shows as 10:00 -03:00 in the report's zone. The entries follow one minute
        // apart, up to 10:03.
        const QDateTime base(QDate(2026, 6, 15), QTime(13, 0), Qt::UTC);
        // Writes straight into the journal file that gera reads through a.diario.
        const CallJournal diario(a.diario);
        QVERIFY(diario.append(chamadaNoDiario(base, QStringLiteral("ConsultarSAT"), QStringLiteral("08000"),
                                              QStringLiteral("SAT em operação"))));
        QVERIFY(
            diario.append(chamadaNoDiario(base.addSecs(60), QStringLiteral("ConsultarStatusOperacional"),
                                          QStringLiteral("10098"), QStringLiteral("SAT em processamento."))));
        QVERIFY(diario.append(chamadaNoDiario(base.addSecs(120), QStringLiteral("ExtrairLogs"),
                                              QStringLiteral("15000"),
                                              QStringLiteral("Transferencia completa"))));
        // This entry has no code and no failure kind, only a message, and it reads back as an
        // unreadable answer.
        QVERIFY(
            diario.append(chamadaNoDiario(base.addSecs(180), QStringLiteral("ConsultarSAT"), QString(),
                                          QStringLiteral("Diretórios do Integrador não estão presentes."))));
        // The calls go through respostas and not through the journal's writer, so the table holds
        // only the four entries above.
        const relatorio::Relatorio r = relatorio::gera(
            a, kCodigo,
            respostas("111111|08000|SAT em operação||", statusMfe("20260614120000", "20300101", "0", "0")));

        const QList<QStringList> chamadas = linhasDaTabela(r.html, QStringLiteral("Últimas chamadas ao MFE"));
        QCOMPARE(chamadas.size(), 4);
        // Quando, Origem, Acesso, Função, Sessão, Código, Mensagem, Falha, Duração.
        QCOMPARE(chamadas.at(0).at(0), QStringLiteral("15/06/2026 10:03:00 -03:00"));
        QCOMPARE(chamadas.at(0).at(5), QStringLiteral("(sem código)"));
        QCOMPARE(chamadas.at(0).at(7), QStringLiteral("resposta ilegível"));
        QCOMPARE(chamadas.at(1).at(3), QStringLiteral("ExtrairLogs"));
        // ExtrairLogs with code 15000 shows no failure.
        QCOMPARE(chamadas.at(1).at(7), QString());
        // Code 10098 on the status call reads as the device being busy.
        QCOMPARE(chamadas.at(2).at(7), QStringLiteral("MFE ocupado"));
        QCOMPARE(chamadas.at(3).at(0), QStringLiteral("15/06/2026 10:00:00 -03:00"));

        const QList<QStringList> erros = linhasDaTabela(r.html, QStringLiteral("Últimos erros"));
        // Only the two failed entries are listed again. Their Origem cell is empty because the
        // helper leaves programa unset.
        QCOMPARE(erros.size(), 2);
        // Quando, Falha, Origem, Função, Código, Mensagem.
        QCOMPARE(erros.at(0),
                 (QStringList{"15/06/2026 10:03:00 -03:00", "resposta ilegível", "", "ConsultarSAT",
                              "(sem código)", "Diretórios do Integrador não estão presentes."}));
        QCOMPARE(erros.at(1).mid(0, 2), (QStringList{"15/06/2026 10:01:00 -03:00", "MFE ocupado"}));
        // The summary counts the errors and names the newest one with its time, function and kind.
        QVERIFY(r.html.contains(
            QStringLiteral("<dt>Últimos erros</dt><dd>2 entre as últimas chamadas; o mais recente em "
                           "15/06/2026 10:03:00 -03:00: ConsultarSAT, resposta ilegível</dd>")));
        const QJsonArray json = r.json.value(QStringLiteral("ultimos_erros")).toArray();
        QCOMPARE(json.size(), 2);
        QCOMPARE(json.at(0).toObject().value(QStringLiteral("quando")).toString(),
                 QStringLiteral("2026-06-15T10:03:00-03:00"));
        QCOMPARE(json.at(0).toObject().value(QStringLiteral("falha")).toString(), QStringLiteral("ilegivel"));
        // An entry with no code has null for codigo, not an empty string.
        QVERIFY(json.at(0).toObject().value(QStringLiteral("codigo")).isNull());
        QCOMPARE(json.at(1).toObject().value(QStringLiteral("falha")).toString(), QStringLiteral("ocupado"));
        const QString invalido = validador(r.html);
        QVERIFY2(invalido.isEmpty(), qPrintable(invalido));
    }

    // Calls the journal records with their kind, program and command: a call nobody answered reads
    // as such, and the monitoring's calls are told apart from the window's.
    void ultimosErrosComOrigem() {
        relatorio::Ambiente a;
        a.diario = QStringLiteral("chamadas.sqlite");
        a.agora = QDateTime(QDate(2026, 6, 15), QTime(12, 0));
        const QDateTime base(QDate(2026, 6, 15), QTime(13, 0), Qt::UTC);
        // Newer than the other entry by 60 s, with no code, no message and a journal kind of
        // sem_resposta. programa and comando are both set, so its origin can show both.
        JournalEntry semResposta =
            chamadaNoDiario(base.addSecs(60), QStringLiteral("ConsultarStatusOperacionalMFE"), QString(),
                            QString(), QStringLiteral("sem_resposta"));
        semResposta.programa = QStringLiteral("mfe-kodra-cli");
        semResposta.comando = QStringLiteral("verificar");
        JournalEntry resposta = chamadaNoDiario(base, QStringLiteral("ConsultarSAT"), QStringLiteral("08000"),
                                                QStringLiteral("SAT em operação"));
        // Only programa is set, so this call's origin is shown without a command.
        resposta.programa = QStringLiteral("mfe-kodra");
        // The journal's entries newest first, as the report reads them.
        const relatorio::Fatos f = relatorio::fatos(a, kCodigo, {}, {semResposta, resposta});
        // Only the unanswered call is an error; the answered ConsultarSAT is not.
        QCOMPARE(f.ultimosErros.size(), 1);
        const QString html = relatorio::html(f, kCodigo);
        // The origin joins programa and comando with a space. A missing code shows "(sem código)"
        // and a missing message "(nenhuma resposta)".
        QCOMPARE(
            linhasDaTabela(html, QStringLiteral("Últimos erros")),
            (QList<QStringList>{{"15/06/2026 10:01:00 -03:00", "sem resposta", "mfe-kodra-cli verificar",
                                 "ConsultarStatusOperacionalMFE", "(sem código)", "(nenhuma resposta)"}}));
        QCOMPARE(linhasDaTabela(html, QStringLiteral("Últimas chamadas ao MFE")).at(1).at(1),
                 QStringLiteral("mfe-kodra"));
        const QJsonObject erro =
            relatorio::json(f, kCodigo).value(QStringLiteral("ultimos_erros")).toArray().at(0).toObject();
        // The JSON keeps program and command as separate values, and the kind as its code word.
        QCOMPARE(erro.value(QStringLiteral("falha")).toString(), QStringLiteral("sem_resposta"));
        QCOMPARE(erro.value(QStringLiteral("programa")).toString(), QStringLiteral("mfe-kodra-cli"));
        QCOMPARE(erro.value(QStringLiteral("comando")).toString(), QStringLiteral("verificar"));
        const QString invalido = validador(html);
        QVERIFY2(invalido.isEmpty(), qPrintable(invalido));
    }
};

// Runs the tests under a QCoreApplication with no GUI. The moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRelatorio)
#include "test_relatorio.moc"
