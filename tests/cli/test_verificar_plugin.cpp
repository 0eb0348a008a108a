// `mfe-kodra-cli verificar` as a monitoring engine runs it, against the emulated device through its
// driver library and through the Integrador service: the exit status is the state, the first line
// is the summary with performance data after "|", the details follow, and --timeout ends the check
// with a device that never answers. The journal tells the failure kinds and the monitoring's calls.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "device/call_journal.h"
#include "support/integrador_emulado.h"

namespace {

struct Execucao {
    int saida = -1;  // -1: did not end in time, or crashed
    QString texto;
    QString erros;
    QStringList linhas() const { return texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QJsonObject json() const { return QJsonDocument::fromJson(texto.toUtf8()).object(); }
};

// One item of performance data: label=value[UOM];warn;crit;min;max (the last three may be absent).
struct Medida {
    QString rotulo, valor, unidade, aviso;
};

// The items after "|" on the first line; an item that does not parse fails the test.
QList<Medida> desempenho(const QString& primeiraLinha) {
    QList<Medida> out;
    const qsizetype barra = primeiraLinha.indexOf(QLatin1Char('|'));
    if (barra < 0) return out;
    static const QRegularExpression kItem(
        QStringLiteral("^([A-Za-z0-9_]+)=(-?[0-9]+(?:\\.[0-9]+)?)(s|ms|us|%|B|KB|MB|TB|c)?"
                       "(?:;([^;]*)(?:;([^;]*)(?:;([^;]*)(?:;([^;]*))?)?)?)?$"));
    for (const QString& item : primeiraLinha.mid(barra + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto m = kItem.match(item);
        if (!m.hasMatch()) {
            QTest::qFail(qPrintable(QStringLiteral("performance data item: %1").arg(item)), __FILE__,
                         __LINE__);
            return {};
        }
        out.append({m.captured(1), m.captured(2), m.captured(3), m.captured(4)});
    }
    return out;
}

QStringList rotulos(const QList<Medida>& medidas) {
    QStringList out;
    for (const Medida& m : medidas) out << m.rotulo;
    return out;
}

}  // namespace

class TestVerificarPlugin : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<IntegradorEmulado> m_servico;

    QString banco() const { return m_dir.filePath(QStringLiteral("device.sqlite")); }
    QString diario() const { return m_dir.filePath(QStringLiteral("dados/mfe-kodra/chamadas.sqlite")); }

    QProcessEnvironment ambiente(const QString& falha) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MFE_EMULADOR_DB"), banco());
        env.insert(QStringLiteral("MFE_CODIGO_ATIVACAO"), QStringLiteral("12345678"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("dados")));
        if (falha.isEmpty())
            env.remove(QStringLiteral("MFE_EMULADOR_FALHA"));
        else
            env.insert(QStringLiteral("MFE_EMULADOR_FALHA"), falha);
        return env;
    }

    // The mode's arguments: the library beside the program, or a running service's folder; with
    // "parado", folders present and no service at all.
    QStringList modo(const QString& acesso, const QString& falha = {}) {
        if (acesso == QLatin1String("dll")) return {QStringLiteral("--dll")};
        const QString raiz = m_dir.filePath(QStringLiteral("Integrador-") +
                                            (falha.isEmpty() ? QStringLiteral("normal") : falha));
        m_servico.reset();
        if (falha == QLatin1String("parado")) {
            QDir().mkpath(raiz + QStringLiteral("/Input"));
            QDir().mkpath(raiz + QStringLiteral("/Output"));
            return {QStringLiteral("--integrador=") + raiz};
        }
        return argumentosDoModo(acesso, QDir(m_dir.path()), QStringLiteral(INTEGRADOR_EMULADOR), m_servico, falha);
    }

    Execucao executa(const QStringList& argumentos, const QString& falha = {}) {
        QProcess p;
        p.setProcessEnvironment(ambiente(falha));
        p.start(QStringLiteral(CLI_PROGRAM), argumentos);
        p.closeWriteChannel();
        Execucao e;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return e;
        }
        e.saida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        e.texto = QString::fromUtf8(p.readAllStandardOutput());
        e.erros = QString::fromUtf8(p.readAllStandardError());
        return e;
    }

    bool ferramenta(const QStringList& argumentos) {
        QProcess p;
        p.setProcessEnvironment(ambiente({}));
        p.start(QStringLiteral(MFE_EMULADOR_TOOL), argumentos);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    }

    static QString relato(const Execucao& e) {
        return QStringLiteral("status %1\n%2%3").arg(e.saida).arg(e.texto, e.erros);
    }

private slots:
    // The service takes its device from the environment it starts with.
    void initTestCase() { qputenv("MFE_EMULADOR_DB", banco().toUtf8()); }
    void init() {
        m_servico.reset();
        QVERIFY(ferramenta({QStringLiteral("fabrica")}));
        QFile::remove(diario());
    }
    void cleanup() { m_servico.reset(); }

    // The states as exit statuses, the first line's summary and its performance data, the details.
    void estados_data() {
        QTest::addColumn<QString>("acesso");
        for (const char* acesso : {"dll", "integrador"}) QTest::newRow(acesso) << QString::fromLatin1(acesso);
    }
    void estados() {
        QFETCH(QString, acesso);
        QStringList m = modo(acesso);
        QVERIFY(!m.isEmpty());
        Execucao e = executa(QStringList{QStringLiteral("verificar")} + m);
        QVERIFY2(e.saida == 0, qPrintable(relato(e)));
        QVERIFY2(e.linhas().value(0).startsWith(QStringLiteral("MFE OK - em operação | ")),
                 qPrintable(e.texto));
        QCOMPARE(rotulos(desempenho(e.linhas().value(0))),
                 (QStringList{"pendentes", "dias_certificado", "memoria_usada", "duracao"}));

        // Three findings of one weight: on the first line in the fields' order, details below.
        const QString antiga =
            QDateTime::currentDateTime().addDays(-10).toString(QStringLiteral("yyyyMMddHHmmss"));
        const QString vence = QDate::currentDate().addDays(5).toString(QStringLiteral("yyyyMMdd"));
        QVERIFY(ferramenta({QStringLiteral("pendentes"), QStringLiteral("30")}));
        QVERIFY(ferramenta({QStringLiteral("transmissao"), antiga}));
        QVERIFY(ferramenta({QStringLiteral("validade"), QStringLiteral("20250101"), vence}));
        m = modo(acesso);  // the service reads the device as it starts
        e = executa(
            QStringList{QStringLiteral("verificar"), QStringLiteral("--timeout"), QStringLiteral("20")} + m);
        QVERIFY2(e.saida == 1, qPrintable(relato(e)));
        const QString primeira = e.linhas().value(0);
        QVERIFY2(primeira.startsWith(QStringLiteral("MFE WARNING - última transmissão há 10 dias, 30 CF-e "
                                                    "pendentes de envio, certificado vence em 5 dias | ")),
                 qPrintable(primeira));
        const QList<Medida> medidas = desempenho(primeira);
        QCOMPARE(rotulos(medidas), (QStringList{"pendentes", "dias_sem_transmissao", "dias_certificado",
                                                "memoria_usada", "duracao"}));
        QCOMPARE(medidas[0].valor, QStringLiteral("30"));
        QCOMPARE(medidas[0].aviso, QStringLiteral("20"));
        QVERIFY(medidas[1].valor.toDouble() >= 10);
        QCOMPARE(medidas[2].valor, QStringLiteral("5"));
        QCOMPARE(medidas[3].unidade, QStringLiteral("B"));
        QVERIFY(medidas[3].valor.toLongLong() > 0);
        QCOMPARE(medidas[4].unidade, QStringLiteral("s"));
        QVERIFY(e.texto.contains(QStringLiteral("\nCF-e pendentes de envio: 30\n")));
        // Nothing a monitoring engine would split on, past the first line's "|".
        QVERIFY(!e.texto.contains(QLatin1Char(';')) ||
                primeira.indexOf(QLatin1Char(';')) > primeira.indexOf('|'));
        for (const QString& linha : e.linhas().mid(1))
            QVERIFY2(!linha.contains(QLatin1Char(';')), qPrintable(linha));

        // Blocked: CRITICAL first, the warnings after it.
        QVERIFY(ferramenta({QStringLiteral("bloqueio"), QStringLiteral("1")}));
        m = modo(acesso);
        e = executa(QStringList{QStringLiteral("verificar")} + m);
        QVERIFY2(e.saida == 2, qPrintable(relato(e)));
        QVERIFY2(e.linhas().value(0).startsWith(
                     QStringLiteral("MFE CRITICAL - MFE bloqueado (BLOQUEIO SEFAZ), última")),
                 qPrintable(e.texto));
    }

    // Busy twice (asked once more within the bound): WARNING, and the JSON says the device answered busy.
    void ocupado_data() { estados_data(); }
    void ocupado() {
        QFETCH(QString, acesso);
        const QStringList m =
            modo(acesso, acesso == QLatin1String("dll") ? QString() : QStringLiteral("ocupado"));
        QVERIFY(!m.isEmpty());
        const QString falha = acesso == QLatin1String("dll") ? QStringLiteral("ocupado") : QString();
        Execucao e = executa(QStringList{QStringLiteral("verificar")} + m, falha);
        QVERIFY2(e.saida == 1, qPrintable(relato(e)));
        QVERIFY2(e.linhas().value(0).startsWith(QStringLiteral("MFE WARNING - MFE ocupado | duracao=")),
                 qPrintable(e.texto));
        e = executa(QStringList{QStringLiteral("verificar"), QStringLiteral("--json")} + m, falha);
        QCOMPARE(e.saida, 1);
        QCOMPARE(e.json().value(QStringLiteral("falha")).toString(), QStringLiteral("ocupado"));
        QCOMPARE(e.json().value(QStringLiteral("codigo")).toString(), QStringLiteral("10098"));
        // Two calls a check, both journaled as busy by the monitoring check.
        const QList<JournalEntry> lidas = CallJournal(diario()).ultimas(10);
        QCOMPARE(lidas.size(), 4);
        for (const JournalEntry& j : lidas) {
            QCOMPARE(j.falha, QStringLiteral("ocupado"));
            QCOMPARE(j.programa, QStringLiteral("linha de comando"));
            QCOMPARE(j.comando, QStringLiteral("verificar"));
        }
    }

    // A device that never answers: the library's call never returns, the service takes the request
    // and says nothing, or no service runs at all. The check ends with UNKNOWN within its bound,
    // leaving no request behind, and the journal says nothing answered.
    void semResposta_data() {
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<QString>("falha");
        QTest::newRow("dll, chamada que não volta") << "dll"
                                                    << "atraso=600000";
        QTest::newRow("integrador mudo") << "integrador"
                                         << "mudo";
        QTest::newRow("integrador parado") << "integrador"
                                           << "parado";
    }
    void semResposta() {
        QFETCH(QString, acesso);
        QFETCH(QString, falha);
        const bool dll = acesso == QLatin1String("dll");
        const QStringList m = modo(acesso, dll ? QString() : falha);
        QVERIFY(!m.isEmpty());
        const QString falhaDaBiblioteca = dll ? falha : QString();
        Execucao e =
            executa(QStringList{QStringLiteral("verificar"), QStringLiteral("-t"), QStringLiteral("1")} + m,
                    falhaDaBiblioteca);
        QVERIFY2(e.saida == 3, qPrintable(relato(e)));
        QVERIFY2(
            e.linhas().value(0).startsWith(QStringLiteral("MFE UNKNOWN - sem resposta em 1 s | duracao=")),
            qPrintable(e.texto));
        e = executa(QStringList{QStringLiteral("verificar"), QStringLiteral("--json"),
                                QStringLiteral("--timeout"), QStringLiteral("1")} +
                        m,
                    falhaDaBiblioteca);
        QVERIFY2(e.saida == 3, qPrintable(relato(e)));
        const QJsonObject o = e.json();
        QCOMPARE(o.value(QStringLiteral("falha")).toString(), QStringLiteral("sem_resposta"));
        QVERIFY(o.value(QStringLiteral("codigo")).isNull());
        QCOMPARE(o.value(QStringLiteral("estado")).toString(), QStringLiteral("UNKNOWN"));
        if (!dll) {
            const QString entrada = m.first().mid(int(qstrlen("--integrador="))) + QStringLiteral("/Input");
            QCOMPARE(QDir(entrada).entryList(QDir::Files), QStringList());
        }
        const QList<JournalEntry> lidas = CallJournal(diario()).ultimas(10);
        QCOMPARE(lidas.size(), 2);
        for (const JournalEntry& j : lidas) {
            QCOMPARE(j.falha, QStringLiteral("sem_resposta"));
            QCOMPARE(j.comando, QStringLiteral("verificar"));
        }
    }

    // The other kinds, as the command line's JSON and the journal tell them.
    void falhas_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("falha");  // the emulated library's
        QTest::addColumn<QString>("esperada");
        QTest::addColumn<int>("saida");
        const QString semPastas = QStringLiteral("--integrador=") + m_dir.filePath(QStringLiteral("nenhuma"));
        QTest::newRow("dll, resposta")
            << QStringList{"status", "--json", "--dll"} << QString() << QString() << 0;
        QTest::newRow("dll, ilegível") << QStringList{"status", "--json", "--dll"} << "malformada"
                                       << "ilegivel" << 2;
        QTest::newRow("dll, nada") << QStringList{"status", "--json", "--dll"} << "mudo"
                                   << "sem_resposta" << 2;
        QTest::newRow("integrador sem pastas")
            << QStringList{"status", "--json", semPastas} << QString() << "sem_biblioteca" << 2;
        QTest::newRow("verificar, integrador sem pastas")
            << QStringList{"verificar", "--json", semPastas} << QString() << "sem_biblioteca" << 3;
    }
    void falhas() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, falha);
        QFETCH(QString, esperada);
        QFETCH(int, saida);
        const Execucao e = executa(argumentos, falha);
        QVERIFY2(e.saida == saida, qPrintable(relato(e)));
        const QJsonValue dita = e.json().value(QStringLiteral("falha"));
        if (esperada.isEmpty())
            QVERIFY2(dita.isNull(), qPrintable(e.texto));
        else
            QCOMPARE(dita.toString(), esperada);
        const QList<JournalEntry> lidas = CallJournal(diario()).ultimas(1);
        QCOMPARE(lidas.size(), 1);
        QCOMPARE(lidas[0].falha, esperada);
        QCOMPARE(lidas[0].programa, QStringLiteral("linha de comando"));
        QCOMPARE(lidas[0].comando, argumentos.first());
    }

    // A usage error of verificar is UNKNOWN (3), and -V / -h answer as the plugins' do.
    void convencoes() {
        Execucao e = executa({QStringLiteral("verificar"), QStringLiteral("--nada")});
        QCOMPARE(e.saida, 3);
        e = executa({QStringLiteral("verificar"), QStringLiteral("-t"), QStringLiteral("x")});
        QCOMPARE(e.saida, 3);
        e = executa({QStringLiteral("-V")});
        QCOMPARE(e.saida, 0);
        QVERIFY(e.texto.startsWith(QStringLiteral("mfe-kodra-cli ")));
        e = executa({QStringLiteral("verificar"), QStringLiteral("-h")});
        QCOMPARE(e.saida, 0);
        QVERIFY(e.texto.contains(QStringLiteral("-t, --timeout SEGUNDOS")));
    }
};

QTEST_GUILESS_MAIN(TestVerificarPlugin)
#include "test_verificar_plugin.moc"
