// mfe-kodra-cli as a process against the emulated device, through its driver library and through
// the Integrador service: exit statuses, text and JSON.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/integrador_emulado.h"

namespace {

// The result of one run of the program. saida stays -1 when the process does not finish within the
// wait, or when it ends by a signal, so it differs from every expected status.
struct Execucao {
    int saida = -1;
    QByteArray bytes;  // standard output as it came
    QString texto;
    QString erros;
    // Output that is not a JSON object gives an empty object here. Lookups on it then yield
    // undefined values, and the comparisons fail instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(texto.toUtf8()).object(); }
};

}  // namespace

class TestCliEmulado : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // This is held across a row's run so the service lives as long as the row needs it. init and
    // cleanup reset it, so a row never sees a service left from the one before.
    std::unique_ptr<IntegradorEmulado> m_servico;

    // The mode's arguments: the library beside the program, or the service's folder.
    QStringList modo(const QString& nome, const QString& falha) {
        // Callers check that the returned list is not empty before using it as the mode's
        // arguments.
        return argumentosDoModo(nome, QDir(m_dir.path()), QStringLiteral(INTEGRADOR_EMULADOR), m_servico, falha);
    }

    // redirecao: a shell's redirection of the program's standard output (">&-", ">/dev/full").
    Execucao executa(const QStringList& argumentos, const QString& falha = {},
                     const QString& redirecao = {}) {
        // Every run uses the same device database in the test's temporary folder, so the emulated
        // device keeps its state from row to row.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MFE_EMULADOR_DB"), m_dir.filePath(QStringLiteral("device.sqlite")));
        env.insert(QStringLiteral("MFE_CODIGO_ATIVACAO"), QStringLiteral("12345678"));
        // An empty falha removes the variable rather than setting it to an empty value. A failure
        // set in the test's own environment therefore cannot reach a row meant to have none.
        if (falha.isEmpty())
            env.remove(QStringLiteral("MFE_EMULADOR_FALHA"));
        else
            env.insert(QStringLiteral("MFE_EMULADOR_FALHA"), falha);
        QProcess p;
        p.setProcessEnvironment(env);
        // With a redirection, sh runs `exec "$0" "$@" >&-` with $0 set to the program and $@ to
        // its arguments. exec replaces the shell, so the status read back is the program's own,
        // and the redirection applies to the program's standard output.
        if (redirecao.isEmpty())
            p.start(QStringLiteral(CLI_PROGRAM), argumentos);
        else
            p.start(QStringLiteral("/bin/sh"),
                    QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" ") + redirecao,
                                QStringLiteral(CLI_PROGRAM)} +
                        argumentos);
        // Closing the write channel gives the program end-of-file on standard input at once, so
        // nothing in it can wait for typed input.
        p.closeWriteChannel();
        Execucao e;
        if (!p.waitForFinished(120000)) return e;
        // Only a normal exit keeps its code; a crash or a signal becomes -1.
        e.saida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // The raw bytes are kept so that logNaSaidaPadrao can compare output byte for byte, free
        // of any text decoding.
        e.bytes = p.readAllStandardOutput();
        e.texto = QString::fromUtf8(e.bytes);
        e.erros = QString::fromUtf8(p.readAllStandardError());
        return e;
    }

private slots:
    void init() { m_servico.reset(); }
    void cleanup() { m_servico.reset(); }

    // In "dll" mode a row's failure name reaches the program through MFE_EMULADOR_FALHA. In
    // "integrador" mode it goes to the service through modo(). For example, "dll consultar
    // ocupado" runs with MFE_EMULADOR_FALHA=ocupado and expects status 2 and JSON codigo "08098".
    void comandos_data() {
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("saida");
        QTest::addColumn<QString>("codigo");  // the JSON's; empty: not checked (text)
        QTest::addColumn<QString>("contem");  // in the output
        // Each row is added once per access mode with the same expectations, so both modes must
        // give the same codes, statuses and texts.
        for (const QString& acesso : {QStringLiteral("dll"), QStringLiteral("integrador")}) {
            auto row = [&](const char* nome) -> QTestData& {
                return QTest::addRow("%s %s", qPrintable(acesso), nome);
            };
            row("consultar") << acesso << QString() << QStringList{"consultar"} << 0 << QString()
                             << "MFE em operação";
            row("consultar ocupado") << acesso << "ocupado" << QStringList{"consultar", "--json"} << 2
                                     << "08098"
                                     << "Falha na comunicação.";
            row("status SAT") << acesso << QString() << QStringList{"status", "--json"} << 0 << "10000"
                              << "\"numero_serie\": \"900004019\"";
            row("status MFE") << acesso << QString() << QStringList{"status", "--mfe"} << 0 << QString()
                              << " Cupons pendentes de envio .. 0";
            row("status ocupado") << acesso << "ocupado" << QStringList{"status", "--json"} << 2 << "10098"
                                  << "\"codigo\": \"10098\"";
            row("log superlog") << acesso << QString() << QStringList{"log", "--superlog", "--json"} << 0
                                << "15000"
                                << "SuperLog";
            row("sessão sem ativação")
                << acesso << QString() << QStringList{"sessao", "1", "--json"} << 1 << "11002"
                << "SAT ainda nao ativado";
            row("verificar") << acesso << QString() << QStringList{"verificar"} << 0 << QString()
                             << "MFE OK - em operação | ";
            row("verificar ocupado") << acesso << "ocupado" << QStringList{"verificar"} << 1 << QString()
                                     << "MFE WARNING - MFE ocupado | ";
        }
        // "mudo" and "truncada" rows exist only for the library mode. A truncated answer still
        // ends with 0 and the operation text.
        QTest::newRow("dll mudo") << "dll"
                                  << "mudo" << QStringList{"status", "--json"} << 2 << QString()
                                  << "Falha na comunicação.";
        QTest::newRow("dll truncada")
            << "dll"
            << "truncada" << QStringList{"consultar"} << 0 << QString() << "MFE em operação";
    }
    void comandos() {
        QFETCH(QString, acesso);
        QFETCH(QString, falha);
        QFETCH(QStringList, argumentos);
        QFETCH(int, saida);
        QFETCH(QString, codigo);
        QFETCH(QString, contem);
        const QStringList m = modo(acesso, falha);
        QVERIFY(!m.isEmpty());
        // The failure goes into the program's environment only in "dll" mode. In "integrador" mode
        // it was already given to the service by modo().
        const Execucao e = executa(argumentos + m, acesso == QLatin1String("dll") ? falha : QString());
        QVERIFY2(e.saida == saida, qPrintable(QStringLiteral("%1\n%2%3").arg(e.saida).arg(e.texto, e.erros)));
        QVERIFY2(e.texto.contains(contem), qPrintable(e.texto));
        // Text rows check only that contem appears in the output. The JSON keys are checked only
        // when --json is among the arguments.
        if (argumentos.contains(QStringLiteral("--json"))) {
            const QJsonObject o = e.json();
            QCOMPARE(o.value(QStringLiteral("codigo")).toString(), codigo);
            // A session number above zero is required even on failing rows, such as the busy ones.
            QVERIFY(o.value(QStringLiteral("sessao")).toInt() > 0);
            // The log's fields (its Base64 text) only with --bruto.
            if (!argumentos.contains(QStringLiteral("log")))
                QCOMPARE(o.value(QStringLiteral("campos")).toArray().at(1).toString(), codigo);
            QVERIFY(o.contains(QStringLiteral("mensagem")));
        }
        // The activation code set in the environment must appear in neither standard output nor
        // standard error, in any row.
        QVERIFY(!e.texto.contains(QStringLiteral("12345678")) &&
                !e.erros.contains(QStringLiteral("12345678")));
    }

    // Standard output closed or on a full disk: the answer is lost, and the exit status says so.
    void saidaPerdida_data() {
        QTest::addColumn<QString>("redirecao");
        QTest::addColumn<QStringList>("argumentos");
        // ">&-" closes standard output, and ">/dev/full" makes every write to it fail. Four
        // commands times two redirections give eight rows.
        for (const char* redirecao : {">&-", ">/dev/full"}) {
            QTest::addRow("consultar %s", redirecao) << redirecao << QStringList{"consultar"};
            QTest::addRow("consultar --json %s", redirecao)
                << redirecao << QStringList{"consultar", "--json"};
            QTest::addRow("status --mfe %s", redirecao) << redirecao << QStringList{"status", "--mfe"};
            QTest::addRow("log -o - %s", redirecao)
                << redirecao << QStringList{"log", "--superlog", "-o", "-"};
        }
    }
    void saidaPerdida() {
#ifndef Q_OS_UNIX
        QSKIP("a shell's redirections");
#endif
        QFETCH(QString, redirecao);
        QFETCH(QStringList, argumentos);
        // The library mode with no failure makes the device answer normally, so only the writing
        // of the answer can fail. The status must then be 74 instead of 0.
        const Execucao e = executa(argumentos + modo(QStringLiteral("dll"), {}), {}, redirecao);
        QVERIFY2(e.saida == 74, qPrintable(QStringLiteral("%1\n%2").arg(e.saida).arg(e.erros)));
        QVERIFY2(e.erros.contains(QStringLiteral("Erro ao escrever na saída padrão: ")), qPrintable(e.erros));
    }

    // The parser's own messages are Portuguese, as every other text of the program.
    void mensagensDoParserEmPortugues() {
        // No access mode is given: the missing value after -o is caught while parsing, and the run
        // ends with 64 before any device call.
        const Execucao e = executa({"log", "-o"});
        QCOMPARE(e.saida, 64);
        QVERIFY2(e.erros.contains(QStringLiteral("Faltando valor após '-o'.")), qPrintable(e.erros));
        // The English default text must be absent, so a parser message left untranslated fails the
        // test.
        QVERIFY2(!e.erros.contains(QStringLiteral("Missing value")), qPrintable(e.erros));
    }

    // "-o -" writes to standard output the very bytes "-o ARQUIVO" writes to the file.
    // The log's lines without the one that says when it was extracted ("Extraído em: ...").
    static QByteArray semHoraDaExtracao(const QByteArray& bytes) {
        // A line is dropped when it contains both "Extra" and "do em". These ASCII pieces match
        // "Extraído em: ..." whatever bytes encode the accented letter.
        QList<QByteArray> linhas = bytes.split('\n');
        linhas.removeIf([](const QByteArray& l) { return l.contains("Extra") && l.contains("do em"); });
        return linhas.join('\n');
    }
    void logNaSaidaPadrao() {
        const QString arquivo = m_dir.filePath(QStringLiteral("superlog.txt"));
        const Execucao noArquivo = executa({"log", "--superlog", "-o", arquivo, "--dll"});
        QCOMPARE(noArquivo.saida, 0);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("SuperLog"));
        const Execucao naSaida = executa({"log", "--superlog", "-o", "-", "--dll"});
        QCOMPARE(naSaida.saida, 0);
        // The two runs may fall in different seconds: the extraction time aside, the same bytes.
        QCOMPARE(semHoraDaExtracao(naSaida.bytes), semHoraDaExtracao(bytes));
        // When standard output carries the log, the line with the device's answer goes to standard
        // error, so it does not mix into the log's bytes.
        QVERIFY(naSaida.erros.contains(QStringLiteral("Resposta do MFE: 15000")));
    }

    // The report from the command line: the library's version as the window's main page shows it,
    // and a busy device described as busy, never as a missing library.
    void relatorio_data() {
        // Three rows: a normal library run that checks the version cell, and a busy device in each
        // access mode.
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("contem");
        QTest::newRow("dll") << "dll" << QString()
                             << "<td class=\"r\">Versão da biblioteca</td><td>01.05.00</td>";
        QTest::newRow("dll ocupado") << "dll"
                                     << "ocupado"
                                     << "O MFE respondeu que está ocupado (código 08098)";
        QTest::newRow("integrador ocupado") << "integrador"
                                            << "ocupado"
                                            << "O MFE respondeu que está ocupado (código 08098)";
    }
    void relatorio() {
        QFETCH(QString, acesso);
        QFETCH(QString, falha);
        QFETCH(QString, contem);
        const QStringList m = modo(acesso, falha);
        QVERIFY(!m.isEmpty());
        // The file name depends on the mode and the failure, for example
        // relatorio-dll-ocupado.html or relatorio-dll-.html, so the rows do not write over each
        // other's reports.
        const QString arquivo = m_dir.filePath(QStringLiteral("relatorio-%1-%2.html").arg(acesso, falha));
        const Execucao e = executa(QStringList{"relatorio", "--json", "-o", arquivo} + m,
                                   acesso == QLatin1String("dll") ? falha : QString());
        // A busy device's report is written; the run's status is the table's busy one.
        const int esperado = falha.isEmpty() ? 0 : 2;
        QVERIFY2(e.saida == esperado, qPrintable(QStringLiteral("%1\n%2%3").arg(e.saida).arg(e.texto, e.erros)));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY2(html.contains(contem), qPrintable(html));
        // This holds for every row, including the normal one.
        QVERIFY(!html.contains(QStringLiteral("está presente")));
        // The library's version is compared only in "dll" mode.
        const QJsonObject programa = e.json().value(QStringLiteral("programa")).toObject();
        if (acesso == QLatin1String("dll"))
            QCOMPARE(programa.value(QStringLiteral("versao_biblioteca")).toString(),
                     QStringLiteral("01.05.00"));
        // On busy rows, the first entry of the report's "chamadas" array must name the failure
        // "ocupado".
        if (!falha.isEmpty())
            QCOMPARE(e.json()
                         .value(QStringLiteral("chamadas"))
                         .toArray()
                         .at(0)
                         .toObject()
                         .value(QStringLiteral("falha"))
                         .toString(),
                     QStringLiteral("ocupado"));
    }
};

// The test runs without a GUI application, so it needs no display.
QTEST_GUILESS_MAIN(TestCliEmulado)
#include "test_cli_emulado.moc"
