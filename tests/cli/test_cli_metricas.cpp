// mfe-kodra-cli metricas as a process against the emulated device, through its driver library and
// through the Integrador service: the text valid in the exposition format, the values the emulated
// device was set to, a device that does not answer (mfe_up 0 with the table's exit status), and -o.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/integrador_emulado.h"
#include "support/program_run.h"
#include "support/prometheus_texto.h"

namespace {

// The device's local times are read in this zone, which is not UTC.
const QString kZona = QStringLiteral("America/Sao_Paulo");

}  // namespace

// Each test runs the CLI as a separate process; the emulated device's state lives in the sqlite
// file under m_dir, which every process is pointed at through its environment.
class TestCliMetricas : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<IntegradorEmulado> m_servico;

    // Builds each child's environment: the device database in the temporary folder, the activation
    // code, HOME as the journal's folder, and TZ set to kZona. An empty falha removes any
    // inherited MFE_EMULADOR_FALHA, so a run is only faulty when a test asks for it.
    QProcessEnvironment ambiente(const QString& falha = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MFE_EMULADOR_DB"), m_dir.filePath(QStringLiteral("device.sqlite")));
        env.insert(QStringLiteral("MFE_CODIGO_ATIVACAO"), QStringLiteral("12345678"));
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));  // the journal's folder
        // Removed so that an XDG_DATA_HOME inherited from the caller cannot move the data away
        // from the HOME set just above.
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.insert(QStringLiteral("TZ"), kZona);
        if (falha.isEmpty())
            env.remove(QStringLiteral("MFE_EMULADOR_FALHA"));
        else
            env.insert(QStringLiteral("MFE_EMULADOR_FALHA"), falha);
        return env;
    }

    bool emulador(const QStringList& argumentos) {
        QProcess p;
        p.setProcessEnvironment(ambiente());
        p.start(QStringLiteral(MFE_EMULADOR_TOOL), argumentos);
        // Counts as success only when the tool ends within 60 s, exits normally and returns 0. A
        // crash or a timeout makes the initTestCase step fail.
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // The mode's arguments: the library beside the program, or the service's folder.
    QStringList modo(const QString& nome, const QString& falha = {}) {
        // The tests treat an empty list as a mode that could not be prepared and stop there with
        // QVERIFY(!m.isEmpty()).
        return argumentosDoModo(nome, QDir(m_dir.path()), QStringLiteral(INTEGRADOR_EMULADOR), m_servico, falha);
    }

    Execucao executa(const QStringList& argumentos, const QString& falha = {},
                     const QString& programa = QStringLiteral(CLI_PROGRAM)) {
        // falha reaches only the CLI's environment. The Integrador rows pass their fault through
        // modo instead, so the service is the one that misbehaves.
        return executaPrograma(programa, argumentos, ambiente(falha));
    }

    // The text read strictly: valid, one HELP and one TYPE per family, every name under mfe_.
    static QString problemas(const prometheus_texto::Exposicao& x) {
        QStringList p = x.erros;
        for (const QString& nome : x.ordem) {
            const auto& f = x.familias[nome];
            // A family is reported once by name if it lacks the mfe_ prefix or has other than
            // exactly one HELP and one TYPE line. Each timestamped sample adds its own entry.
            if (!nome.startsWith(QLatin1String("mfe_")) || f.linhasAjuda != 1 || f.linhasTipo != 1) p << nome;
            for (const auto& a : f.amostras)
                if (a.comTimestamp) p << nome + QStringLiteral(" com timestamp");
        }
        return p.join(QLatin1Char('\n'));
    }

    static double valor(const prometheus_texto::Exposicao& x, const QString& nome,
                        const QMap<QString, QString>& rotulos = {}) {
        const auto* a = x.amostra(nome, rotulos);
        // Returns -1 when the sample is absent. Every expected value is zero or more, so a missing
        // metric fails the QCOMPARE, or the >= 0 check, instead of passing by accident.
        return a ? a->valor : -1;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The journal's folder must exist before the first CLI run writes to it.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("home")));
        // The service started from here answers for the same emulated device.
        qputenv("MFE_EMULADOR_DB", QFile::encodeName(m_dir.filePath(QStringLiteral("device.sqlite"))));
        // The emulated device's state, set the way a tester sets it.
        QVERIFY(emulador({QStringLiteral("pendentes"), QStringLiteral("12")}));
        // The timestamp is a local time in yyyyMMddHHmmss form. It is read in kZona, so 10:45:18
        // local becomes 13:45:18 UTC in the exported value.
        QVERIFY(emulador({QStringLiteral("transmissao"), QStringLiteral("20261213104518")}));
        QVERIFY(
            emulador({QStringLiteral("validade"), QStringLiteral("20250101"), QStringLiteral("20300101")}));
        QVERIFY(emulador({QStringLiteral("bloqueio"), QStringLiteral("2")}));
    }
    // Dropping the service before and after each function keeps a service started for one data row
    // from answering for the next.
    void init() { m_servico.reset(); }
    void cleanup() { m_servico.reset(); }

    void valores_data() {
        QTest::addColumn<QString>("acesso");
        QTest::newRow("dll") << "dll";
        QTest::newRow("integrador") << "integrador";
    }
    void valores() {
        QFETCH(QString, acesso);
        const QStringList m = modo(acesso);
        QVERIFY(!m.isEmpty());
        const Execucao e = executa(QStringList{QStringLiteral("metricas")} + m);
        QVERIFY2(e.saida == 0, qPrintable(QStringLiteral("%1\n%2").arg(e.saida).arg(e.erros)));
        const QString texto = QString::fromUtf8(e.bytes);
        const auto x = prometheus_texto::le(texto);
        QVERIFY2(problemas(x).isEmpty(), qPrintable(problemas(x) + QLatin1Char('\n') + texto));

        QCOMPARE(valor(x, QStringLiteral("mfe_up")), 1.0);
        QCOMPARE(valor(x, QStringLiteral("mfe_estado_operacao")), 2.0);
        QCOMPARE(valor(x, QStringLiteral("mfe_cfe_pendentes")), 12.0);
        QCOMPARE(valor(x, QStringLiteral("mfe_ultima_transmissao_timestamp_seconds")),
                 1797169518.0);  // 13:45:18Z
        // The end date 20300101 is taken as local midnight in kZona. The expected value therefore
        // carries the same three-hour offset from UTC midnight as the transmission time.
        QCOMPARE(valor(x, QStringLiteral("mfe_certificado_vencimento_timestamp_seconds")), 1893466800.0);
        // Memory, battery and power were not set in initTestCase, so these values come from the
        // emulated device's own state.
        QCOMPARE(valor(x, QStringLiteral("mfe_memoria_total_bytes")), 4.0 * 1024 * 1024 * 1024);
        QCOMPARE(valor(x, QStringLiteral("mfe_memoria_usada_bytes")), 64.0 * 1024);
        QCOMPARE(valor(x, QStringLiteral("mfe_bateria_externa")), 3.0);
        QCOMPARE(valor(x, QStringLiteral("mfe_alimentacao")), 1.0);
        QVERIFY(valor(x, QStringLiteral("mfe_consulta_duracao_seconds")) >= 0);
        QCOMPARE(x.familias[QStringLiteral("mfe_info")].amostras.value(0).rotulos.value(
                     QStringLiteral("numero_serie")),
                 QStringLiteral("900004019"));
        // The journal's failure family keeps four samples here, and also when the device is down
        // (see semResposta).
        QCOMPARE(x.familias[QStringLiteral("mfe_diario_chamadas_falhas")].amostras.size(), 4);
        // The activation code given in the environment must not leak into the metrics or into
        // standard error.
        QVERIFY(!texto.contains(QStringLiteral("12345678")) && !e.erros.contains(QStringLiteral("12345678")));
    }

    // Nothing answers: the metrics still come, down, with the table's exit status for no answer.
    void semResposta_data() {
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<QString>("falha");
        QTest::newRow("dll ocupado") << "dll"
                                     << "ocupado";
        QTest::newRow("integrador ocupado") << "integrador"
                                            << "ocupado";
        QTest::newRow("dll mudo") << "dll"
                                  << "mudo";
        // These two rows carry no fault. semResposta builds their arguments itself: a folder that
        // does not exist, or a program copy with no library beside it.
        QTest::newRow("integrador sem pastas") << "integrador sem pastas" << QString();
        QTest::newRow("dll sem biblioteca") << "dll sem biblioteca" << QString();
    }
    void semResposta() {
        QFETCH(QString, acesso);
        QFETCH(QString, falha);
        QStringList m;
        QString programa = QStringLiteral(CLI_PROGRAM);
        if (acesso == QLatin1String("integrador sem pastas")) {
            m = {QStringLiteral("--integrador=") + m_dir.filePath(QStringLiteral("nenhuma"))};
        } else if (acesso == QLatin1String("dll sem biblioteca")) {
            // A copy of the program in a folder without the driver library.
            QTemporaryDir sozinho;
            programa = sozinho.filePath(QStringLiteral("mfe-kodra-cli"));
            QVERIFY(QFile::copy(QStringLiteral(CLI_PROGRAM), programa));
            QVERIFY(QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner));
            // The QTemporaryDir is destroyed when this branch ends, before the program runs.
            // Auto-removal is turned off so the copy survives, and the folder is removed after the
            // run.
            sozinho.setAutoRemove(false);
            m = {QStringLiteral("--dll")};
        } else {
            m = modo(acesso, falha);
        }
        QVERIFY(!m.isEmpty());
        const Execucao e = executa(QStringList{QStringLiteral("metricas")} + m,
                                   acesso == QLatin1String("dll") ? falha : QString(), programa);
        if (programa != QLatin1String(CLI_PROGRAM)) QDir(QFileInfo(programa).path()).removeRecursively();
        // With no answer the metrics are still written and valid, but the run exits with status 2.
        QVERIFY2(e.saida == 2, qPrintable(QStringLiteral("%1\n%2").arg(e.saida).arg(e.erros)));
        const QString texto = QString::fromUtf8(e.bytes);
        const auto x = prometheus_texto::le(texto);
        QVERIFY2(problemas(x).isEmpty(), qPrintable(problemas(x) + QLatin1Char('\n') + texto));
        QCOMPARE(valor(x, QStringLiteral("mfe_up")), 0.0);
        // A device that did not answer exports no operation state at all, rather than a guessed
        // value.
        QVERIFY(!x.familias.contains(QStringLiteral("mfe_estado_operacao")));
        QCOMPARE(x.familias[QStringLiteral("mfe_diario_chamadas_falhas")].amostras.size(), 4);
    }

    // -o replaces the file whole, even when the device is down; "-o -" is standard output.
    void arquivo() {
        const QString alvo = m_dir.filePath(QStringLiteral("mfe.prom"));
        const Execucao e =
            executa({QStringLiteral("metricas"), QStringLiteral("--dll"), QStringLiteral("-o"), alvo});
        QVERIFY2(e.saida == 0, qPrintable(e.erros));
        // With -o pointing at a file, nothing goes to standard output.
        QVERIFY(e.bytes.isEmpty());
        QFile f(alvo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY2(problemas(prometheus_texto::le(texto)).isEmpty(), qPrintable(texto));
        QCOMPARE(valor(prometheus_texto::le(texto), QStringLiteral("mfe_up")), 1.0);
        // Only the file: no temporary left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*mfe.prom*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("mfe.prom")});

        const Execucao caido =
            executa({QStringLiteral("metricas"), QStringLiteral("--dll"), QStringLiteral("-o"), alvo},
                    QStringLiteral("ocupado"));
        // The failed run still replaces the file, so the mfe_up read next drops from 1 to 0.
        QCOMPARE(caido.saida, 2);
        QFile g(alvo);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(valor(prometheus_texto::le(QString::fromUtf8(g.readAll())), QStringLiteral("mfe_up")), 0.0);

        // "-" is not taken as a file name. The text comes back on standard output, as the earlier
        // runs without -o produced it.
        const Execucao naSaida = executa(
            {QStringLiteral("metricas"), QStringLiteral("--dll"), QStringLiteral("-o"), QStringLiteral("-")});
        QCOMPARE(naSaida.saida, 0);
        QCOMPARE(valor(prometheus_texto::le(QString::fromUtf8(naSaida.bytes)), QStringLiteral("mfe_up")),
                 1.0);
    }

    // A folder under the name is refused as the other outputs refuse it, and left as it was.
    void arquivoRecusado() {
        const QString pasta = m_dir.filePath(QStringLiteral("uma-pasta.prom"));
        QVERIFY(QDir().mkpath(pasta));
        const Execucao e =
            executa({QStringLiteral("metricas"), QStringLiteral("--dll"), QStringLiteral("-o"), pasta});
        // The folder is refused with status 74 and the message "nada foi gravado". The folder's
        // contents stay untouched and no hidden temporary is left in m_dir.
        QCOMPARE(e.saida, 74);
        QVERIFY2(e.erros.contains(QStringLiteral("nada foi gravado")), qPrintable(e.erros));
        QVERIFY(QDir(pasta).isEmpty());
        QVERIFY(QDir(m_dir.path())
                    .entryList({QStringLiteral(".uma-pasta.prom*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    }

    // The text format only: --json is a usage error, said as the JSON usage error, no metrics.
    void semJson() {
        const Execucao e =
            executa({QStringLiteral("metricas"), QStringLiteral("--dll"), QStringLiteral("--json")});
        QCOMPARE(e.saida, 64);
        // Even the usage error is written as JSON on standard output, naming the command.
        const QJsonObject o = QJsonDocument::fromJson(e.bytes).object();
        QCOMPARE(o.value(QStringLiteral("comando")).toString(), QStringLiteral("metricas"));
        // The key is present and null, not missing. QJsonValue reports a missing key as undefined,
        // which isNull does not accept.
        QVERIFY(o.value(QStringLiteral("sessao")).isNull());
        QVERIFY(!e.bytes.contains("mfe_up"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliMetricas)
#include "test_cli_metricas.moc"
