// Every command's --json output checked against the installed schema (esquema-1.json) with a
// JSON Schema validator, on the emulated device in both access modes: success, a wrong code, a
// busy device, no answer, no library, an unreadable answer and usage errors. Each row also checks
// the exit status the table gives and the failure kind.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/integrador_emulado.h"
#include "support/program_run.h"

namespace {

// How a row's device behaves.
enum class Caso { Normal, CodigoErrado, Ocupado, Ilegivel, SemServico, SemBiblioteca };

// In place of a session number: the session of a query made just before.
const char kUltima[] = "ultima";

}  // namespace

// Registering Caso lets it be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Caso)

class TestCliEsquema : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The Integrador service for "integrador" rows. cleanup resets it after each row.
    std::unique_ptr<IntegradorEmulado> m_servico;
    // The counter gives each validated document its own file name (documento-1.json,
    // documento-2.json, ...), so no write lands on an earlier document.
    int m_documentos = 0;

    // HOME points at the temporary folder and XDG_DATA_HOME is removed, so the program's per-user
    // data is looked for under the test's folder.
    QProcessEnvironment ambiente(const QString& codigo, const QString& falha) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.insert(QStringLiteral("MFE_EMULADOR_DB"), m_dir.filePath(QStringLiteral("device.sqlite")));
        env.insert(QStringLiteral("MFE_CODIGO_ATIVACAO"), codigo);
        // An empty falha removes the variable, so no failure inherited from the test's environment
        // reaches the program.
        if (falha.isEmpty())
            env.remove(QStringLiteral("MFE_EMULADOR_FALHA"));
        else
            env.insert(QStringLiteral("MFE_EMULADOR_FALHA"), falha);
        return env;
    }

    Execucao executa(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& env) {
        return executaPrograma(programa, argumentos, env);
    }

    // The validator's findings for one document; empty when it conforms.
    QString valida(const QByteArray& documento) {
        const QString arquivo = m_dir.filePath(QStringLiteral("documento-%1.json").arg(++m_documentos));
        QFile f(arquivo);
        // A failed open or a short write returns "?". Because that finding is not empty, the row
        // fails instead of validating a partial file.
        if (!f.open(QIODevice::WriteOnly) || f.write(documento) != documento.size())
            return QStringLiteral("?");
        f.close();
        QProcess p;
        p.start(QStringLiteral(PYTHON3), {QStringLiteral(VALIDADOR), QStringLiteral(ESQUEMA), arquivo});
        if (!p.waitForFinished(60000)) return QStringLiteral("o validador não terminou");
        // Exit code 0 from a normal exit means the document conforms. Any other outcome returns
        // the validator's standard output followed by its standard error.
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The service started for a row answers from the same device.
        qputenv("MFE_EMULADOR_DB", m_dir.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
        // Activated and associated, as a device in use.
        QProcess p;
        // Preparing runs with the correct code 12345678, the code used later by rows that are not
        // CodigoErrado.
        p.setProcessEnvironment(ambiente(QStringLiteral("12345678"), {}));
        p.start(QStringLiteral(MFE_EMULADOR), {QStringLiteral("preparar")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // The program alone in a folder: no driver library beside it.
        const QString sozinho = m_dir.filePath(QStringLiteral("sem-biblioteca/mfe-kodra-cli"));
        // The copy has no driver library beside it; SemBiblioteca rows run it to reach the failure
        // kind "sem_biblioteca".
        QVERIFY(QDir().mkpath(QFileInfo(sozinho).path()));
        QVERIFY(QFile::copy(QStringLiteral(CLI_PROGRAM), sozinho));
        // Owner execute permission is added on top of the copy's current mode so that the copy can
        // be started.
        QVERIFY(QFile::setPermissions(sozinho, QFile::permissions(sozinho) | QFileDevice::ExeOwner));
    }
    void cleanup() { m_servico.reset(); }

    // A row gives the access mode, how the device behaves, the command's arguments, the expected
    // exit status and the JSON "falha" value.
    void comandos_data() {
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<Caso>("caso");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("saida");
        QTest::addColumn<QString>("falha");  // the JSON's; empty: null
        // Every report row writes to this same relatorio.html.
        const QStringList relatorio{"relatorio", "-o", m_dir.filePath(QStringLiteral("relatorio.html"))};
        for (const QString& acesso : {QStringLiteral("dll"), QStringLiteral("integrador")}) {
            auto row = [&](const char* nome) -> QTestData& {
                return QTest::addRow("%s %s", qPrintable(acesso), nome);
            };
            row("consultar") << acesso << Caso::Normal << QStringList{"consultar"} << 0 << QString();
            row("status") << acesso << Caso::Normal << QStringList{"status"} << 0 << QString();
            row("status --mfe") << acesso << Caso::Normal << QStringList{"status", "--mfe"} << 0 << QString();
            row("log") << acesso << Caso::Normal << QStringList{"log", "--superlog"} << 0 << QString();
            row("log --bruto") << acesso << Caso::Normal << QStringList{"log", "--superlog", "--bruto"} << 0
                               << QString();
            row("sessao") << acesso << Caso::Normal << QStringList{"sessao", kUltima} << 0 << QString();
            row("verificar") << acesso << Caso::Normal << QStringList{"verificar"} << 0 << QString();
            row("relatorio") << acesso << Caso::Normal << relatorio << 0 << QString();

            // The exchange's service does not check the code: a refusal is reached in the library's mode.
            if (acesso == QLatin1String("dll")) {
                row("status, código errado")
                    << acesso << Caso::CodigoErrado << QStringList{"status", "--mfe"} << 1 << QString();
                row("log, código errado")
                    << acesso << Caso::CodigoErrado << QStringList{"log"} << 1 << QString();
                row("sessao, código errado")
                    << acesso << Caso::CodigoErrado << QStringList{"sessao", "1"} << 1 << QString();
                // verificar gives 3 for a wrong code where the other commands give 1, so the check
                // command has statuses of its own.
                row("verificar, código errado")
                    << acesso << Caso::CodigoErrado << QStringList{"verificar"} << 3 << QString();
                row("relatorio, código errado")
                    << acesso << Caso::CodigoErrado << relatorio << 1 << QString();
            }

            // There are busy rows for five commands in both modes, with status 2 and falha
            // "ocupado". The unreadable-answer rows are added in the library's mode only.
            for (const auto& [nome, argumentos] :
                 {std::pair{"consultar", QStringList{"consultar"}},
                  std::pair{"status", QStringList{"status"}}, std::pair{"log", QStringList{"log"}},
                  std::pair{"sessao", QStringList{"sessao", "1"}}, std::pair{"relatorio", relatorio}}) {
                QTest::addRow("%s %s, ocupado", qPrintable(acesso), nome)
                    << acesso << Caso::Ocupado << argumentos << 2 << "ocupado";
                // The exchange takes no answer it cannot read: an unreadable answer is reached in
                // the library's mode only (the service's own is a wait run out).
                if (acesso == QLatin1String("dll"))
                    QTest::addRow("%s %s, ilegível", qPrintable(acesso), nome)
                        << acesso << Caso::Ilegivel << argumentos << 2 << "ilegivel";
            }
            // Busy is WARNING for the monitoring check, not CRITICAL.
            row("verificar, ocupado")
                << acesso << Caso::Ocupado << QStringList{"verificar"} << 1 << "ocupado";
        }
        // For the check command an unreadable answer gives status 2, while a busy device gives 1.
        QTest::newRow("dll verificar, ilegível")
            << "dll" << Caso::Ilegivel << QStringList{"verificar"} << 2 << "ilegivel";
        // The folders with no service behind them: the exchange gives up waiting, which the device
        // layer still reports as the busy code.
        QTest::newRow("integrador consultar, sem serviço")
            << "integrador" << Caso::SemServico << QStringList{"consultar"} << 2 << "sem_resposta";
        QTest::newRow("dll consultar, sem biblioteca")
            << "dll" << Caso::SemBiblioteca << QStringList{"consultar"} << 2 << "sem_biblioteca";
        QTest::newRow("dll status, sem biblioteca")
            << "dll" << Caso::SemBiblioteca << QStringList{"status", "--mfe"} << 2 << "sem_biblioteca";
        QTest::newRow("dll verificar, sem biblioteca")
            << "dll" << Caso::SemBiblioteca << QStringList{"verificar"} << 3 << "sem_biblioteca";
        QTest::newRow("dll relatorio, sem biblioteca")
            << "dll" << Caso::SemBiblioteca << relatorio << 2 << "sem_biblioteca";

        // Usage errors under --json: the same common keys, no call.
        QTest::newRow("comando desconhecido")
            << "dll" << Caso::Normal << QStringList{"ativar"} << 64 << QString();
        QTest::newRow("sem comando") << "dll" << Caso::Normal << QStringList{} << 64 << QString();
        QTest::newRow("sessão negativa")
            << "dll" << Caso::Normal << QStringList{"sessao", "-1"} << 64 << QString();
        QTest::newRow("falta o valor de -o")
            << "dll" << Caso::Normal << QStringList{"log", "-o"} << 64 << QString();
        // A negative limit ends with verificar's status 3, not 64.
        QTest::newRow("limite negativo")
            << "dll" << Caso::Normal << QStringList{"verificar", "--pendentes", "-1"} << 3 << QString();
        QTest::newRow("sem código") << "dll" << Caso::CodigoErrado << QStringList{"status"} << 64
                                    << QString();
    }
    void comandos() {
        QFETCH(QString, acesso);
        QFETCH(Caso, caso);
        QFETCH(QStringList, argumentos);
        QFETCH(int, saida);
        QFETCH(QString, falha);
        // Caso is mapped to the emulator's failure name: Ocupado gives "ocupado", Ilegivel gives
        // "malformada", and the other cases give none.
        const QString falhaDoEmulador = caso == Caso::Ocupado    ? QStringLiteral("ocupado")
                                        : caso == Caso::Ilegivel ? QStringLiteral("malformada")
                                                                 : QString();
        QString codigo = caso == Caso::CodigoErrado ? QStringLiteral("87654321") : QStringLiteral("12345678");
        if (saida == 64 && caso == Caso::CodigoErrado) codigo = QStringLiteral("curto");
        QStringList modo{QStringLiteral("--dll")};
        if (acesso == QLatin1String("integrador")) {
            // The folder is named by the case's number, for example Integrador-0 for Normal and
            // Integrador-4 for SemServico, so rows of the same case reuse one folder.
            const QString raiz = m_dir.filePath(QStringLiteral("Integrador-") + QString::number(int(caso)));
            // For SemServico only the Input and Output folders are made, and no service is started
            // behind them.
            if (caso == Caso::SemServico) {
                QVERIFY(QDir().mkpath(raiz + QStringLiteral("/Input")));
                QVERIFY(QDir().mkpath(raiz + QStringLiteral("/Output")));
            } else {
                // Assigning a new service replaces the one held from an earlier row, if any.
                m_servico = std::make_unique<IntegradorEmulado>();
                QVERIFY(m_servico->start(QStringLiteral(INTEGRADOR_EMULADOR), raiz, falhaDoEmulador));
            }
            modo = QStringList{QStringLiteral("--integrador=") + raiz};
        }
        const QString programa = caso == Caso::SemBiblioteca
                                     ? m_dir.filePath(QStringLiteral("sem-biblioteca/mfe-kodra-cli"))
                                     : QStringLiteral(CLI_PROGRAM);
        // In "integrador" mode the failure was given to the service when it started, so the
        // program's own environment carries none.
        const QProcessEnvironment env =
            ambiente(codigo, acesso == QLatin1String("dll") ? falhaDoEmulador : QString());
        // The "ultima" placeholder is resolved first: a consultar with the same program, mode and
        // environment runs, and its session number replaces the placeholder in the arguments.
        if (argumentos.contains(QLatin1String(kUltima))) {
            const Execucao consulta = executa(programa, modo + QStringList{"--json", "consultar"}, env);
            const int sessao =
                QJsonDocument::fromJson(consulta.bytes).object().value(QStringLiteral("sessao")).toInt();
            QVERIFY(sessao > 0);
            argumentos.replace(argumentos.indexOf(QLatin1String(kUltima)), QString::number(sessao));
        }
        // The options first: a value the line lacks is not taken from them.
        const Execucao e = executa(programa, modo + QStringList{QStringLiteral("--json")} + argumentos, env);
        QVERIFY2(
            e.saida == saida,
            qPrintable(QStringLiteral("%1\n%2%3").arg(e.saida).arg(QString::fromUtf8(e.bytes), e.erros)));
        // Output must parse as JSON before it is validated, so a row with unparsable output shows
        // its raw bytes.
        QJsonParseError erro{};
        const QJsonObject o = QJsonDocument::fromJson(e.bytes, &erro).object();
        QVERIFY2(erro.error == QJsonParseError::NoError, qPrintable(QString::fromUtf8(e.bytes)));
        const QString achados = valida(e.bytes);
        QVERIFY2(achados.isEmpty(), qPrintable(achados + QString::fromUtf8(e.bytes)));
        // The two comparisons together require the exact string when falha is given, and a JSON
        // null when it is empty. toString() of a null gives an empty string, so the first
        // comparison alone would accept "" in place of null.
        QCOMPARE(o.value(QStringLiteral("falha")).toString(), falha);
        QCOMPARE(o.value(QStringLiteral("falha")).isNull(), falha.isEmpty());
        // Usage errors make no call, so their session is null.
        if (saida == 64) QVERIFY(o.value(QStringLiteral("sessao")).isNull());
        // Failures other than a busy device carry a null codigo; a busy one keeps the device's
        // code.
        if (!falha.isEmpty() && falha != QLatin1String("ocupado"))
            QVERIFY(o.value(QStringLiteral("codigo")).isNull());
    }
};

// The test runs without a GUI application; it only starts processes and reads files.
QTEST_GUILESS_MAIN(TestCliEsquema)
#include "test_cli_esquema.moc"
