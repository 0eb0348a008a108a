// mfe-kodra-cli as a process against the emulated device, through its driver library and through
// the Integrador service: exit statuses, text and JSON.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/integrador_emulado.h"

namespace {

struct Execucao {
    int saida = -1;
    QString texto;
    QString erros;
    QJsonObject json() const { return QJsonDocument::fromJson(texto.toUtf8()).object(); }
};

}  // namespace

class TestCliEmulado : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<IntegradorEmulado> m_servico;

    // The mode's arguments: the library beside the program, or the service's folder.
    QStringList modo(const QString& nome, const QString& falha) {
        if (nome == QLatin1String("dll")) return {QStringLiteral("--dll")};
        const QString raiz = m_dir.filePath(QStringLiteral("Integrador-") +
                                            (falha.isEmpty() ? QStringLiteral("normal") : falha));
        m_servico = std::make_unique<IntegradorEmulado>();
        if (!m_servico->start(QStringLiteral(INTEGRADOR_EMULADOR), raiz, falha)) return {};
        return {QStringLiteral("--integrador=") + raiz};
    }

    Execucao executa(const QStringList& argumentos, const QString& falha = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MFE_EMULADOR_DB"), m_dir.filePath(QStringLiteral("device.sqlite")));
        env.insert(QStringLiteral("MFE_CODIGO_ATIVACAO"), QStringLiteral("12345678"));
        if (falha.isEmpty())
            env.remove(QStringLiteral("MFE_EMULADOR_FALHA"));
        else
            env.insert(QStringLiteral("MFE_EMULADOR_FALHA"), falha);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CLI_PROGRAM), argumentos);
        p.closeWriteChannel();
        Execucao e;
        if (!p.waitForFinished(120000)) return e;
        e.saida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        e.texto = QString::fromUtf8(p.readAllStandardOutput());
        e.erros = QString::fromUtf8(p.readAllStandardError());
        return e;
    }

private slots:
    void init() { m_servico.reset(); }
    void cleanup() { m_servico.reset(); }

    void comandos_data() {
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("saida");
        QTest::addColumn<QString>("codigo");  // the JSON's; empty: not checked (text)
        QTest::addColumn<QString>("contem");  // in the output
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
                              << "\"Número de Série\": \"900004019\"";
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
                             << "MFE OK - em operação\n";
            row("verificar ocupado") << acesso << "ocupado" << QStringList{"verificar"} << 2 << QString()
                                     << "MFE CRITICAL - sem comunicação com o MFE";
        }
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
        const Execucao e = executa(argumentos + m, acesso == QLatin1String("dll") ? falha : QString());
        QVERIFY2(e.saida == saida, qPrintable(QStringLiteral("%1\n%2%3").arg(e.saida).arg(e.texto, e.erros)));
        QVERIFY2(e.texto.contains(contem), qPrintable(e.texto));
        if (argumentos.contains(QStringLiteral("--json"))) {
            const QJsonObject o = e.json();
            QCOMPARE(o.value(QStringLiteral("codigo")).toString(), codigo);
            QVERIFY(o.value(QStringLiteral("sessao")).toInt() > 0);
            QCOMPARE(o.value(QStringLiteral("campos")).toArray().at(1).toString(), codigo);
            QVERIFY(o.contains(QStringLiteral("mensagem")));
        }
        QVERIFY(!e.texto.contains(QStringLiteral("12345678")) &&
                !e.erros.contains(QStringLiteral("12345678")));
    }
};

QTEST_GUILESS_MAIN(TestCliEmulado)
#include "test_cli_emulado.moc"
