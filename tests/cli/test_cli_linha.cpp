// The command line in the test's process: its usage, the activation code's sources, the exit
// statuses and the JSON of each command, against recorded answers.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include "cli_fixture.h"
#include "core/mascara_segredos.h"
#include "core/memo_file.h"
#include "core/platform.h"
#include "device/call_journal.h"
#include "operations/relatorio.h"
#include "support/file_bytes.h"
#include "support/output_targets.h"
#include "support/special_files.h"

namespace {

// The code the runs type: twelve characters, over the eight-character minimum that
// codigoRecusadoAntesDeChamar checks. Later tests search every output and journal entry for it to
// prove it was never printed.
const QString kCodigo = QStringLiteral("segredo-1234");

// A successful MFE-layout status answer with the session the call carried.
QByteArray statusMfe() {
    // One slot per field, with the session's slot at index 0. Every field starts as "0" so numeric
    // fields still read. The indices set below match the JSON's "campos" array, where
    // statusComoObjeto finds the serial number at index 5.
    QStringList f(58, QStringLiteral("0"));
    f[1] = QStringLiteral("10000");
    f[2] = QStringLiteral("Resposta com Sucesso");
    f[3] = f[4] = QString();
    f[5] = QStringLiteral("900004019");
    f[23] = QStringLiteral("20261212100000");
    f[25] = QStringLiteral("20250101");
    f[26] = QStringLiteral("20301231");
    // The session's slot is dropped because answerWithSession puts the call's own session in
    // front. After this, field n sits at f[n - 1].
    f.removeFirst();
    // The join gives 57 fields and 56 bars, and the added bar closes the last one. Because of it,
    // splitting this text again yields 58 items, the last one empty.
    return f.join(QLatin1Char('|')).toUtf8() + '|';
}

// The answers a command's calls get: the report's four calls, the log's one.
void respondeA(CliFixture& fx, const QString& comando) {
    // The report makes four calls: the three answers queued here, then the log answer below, which
    // both commands share, so 3 + 1 = 4 answers for relatorio.
    if (comando == QLatin1String("relatorio")) {
        fx.device->answerWithSession("08000|MFE em operação||");
        fx.device->answerWithSession("10098|SAT em processamento. Tente novamente.||");
        fx.device->answerWithSession(statusMfe());
    }
    // Two log lines, sent Base64-encoded as the answer's last field. "linha um" is what
    // saidaNomeada looks for in a written log file.
    const QByteArray log = "20261213100000|linha um\n20261213100001|linha dois\n";
    fx.device->answerWithSession("15000|Transferencia completa|||" + log.toBase64() + "|");
}

// The status answer with what a device must never have printed: the code typed for the run as its serial
// number and in its message, passwords in its message and in a network configuration.
const QByteArray kSenha = "S3NH4";
// The password shows up after "senha=" and after "psk:", and the code shows up as plain text, so
// masking has to catch each form inside one message.
const QString kEco = QStringLiteral("Codigo segredo-1234 invalido; senha=S3NH4 psk: S3NH4");
QByteArray statusComSegredos() {
    // Splitting a text that ends in a bar gives a last, empty item, so the join below still ends
    // with a bar although none is appended.
    QStringList f = QString::fromUtf8(statusMfe()).split(QLatin1Char('|'));
    // The message field, the serial number field and the network configuration field at index 32
    // are replaced. The XML inside the last one holds the password under three element names.
    f[1] = kEco;
    f[4] = kCodigo;
    f[32] = QStringLiteral(
        "<?xml version=\\\"1.0\\\"?><config><tipoInter>WIFI</tipoInter><SSID>loja</SSID>"
        "<codigo>S3NH4</codigo><senha>S3NH4</senha><proxy_senha>S3NH4</proxy_senha></config>");
    return f.join(QLatin1Char('|')).toUtf8();
}

}  // namespace

// Each slot builds its own CliFixture and runs the command line in-process. Each answer queued on
// fx.device serves one call, in queue order, and fx.saida and fx.erros hold what the run printed.
class TestCliLinha : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs bad arguments with a distinctive part of the expected error text. No row may
    // reach the device.
    void usoErrado_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem comando") << QStringList{} << "Informe um comando";
        QTest::newRow("comando desconhecido") << QStringList{"ativar"} << "Comando desconhecido: ativar";
        QTest::newRow("opção desconhecida")
            << QStringList{"status", "--codigo", "x"} << "Opção desconhecida: codigo";
        QTest::newRow("opção de outro comando")
            << QStringList{"status", "--superlog"} << "A opção --superlog não vale para o comando status.";
        QTest::newRow("falta a sessão") << QStringList{"sessao"} << "Uso: mfe-kodra-cli sessao N";
        QTest::newRow("argumento a mais") << QStringList{"consultar", "x"} << "Uso: mfe-kodra-cli consultar";
        QTest::newRow("sessão não numérica") << QStringList{"sessao", "doze"} << "número da sessão";
        // Read as an option by the parser: still said as the argument's error.
        QTest::newRow("sessão negativa")
            << QStringList{"sessao", "-1"} << "O número da sessão deve ser um número de 0 a 999999.";
        // One past the largest session number, 999999.
        QTest::newRow("sessão grande") << QStringList{"sessao", "1000000"} << "de 0 a 999999";
        // The two modes exclude each other for one run.
        QTest::newRow("dois modos") << QStringList{"consultar", "--dll", "--integrador"}
                                    << "--dll ou --integrador";
        QTest::newRow("limite negativo")
            << QStringList{"verificar", "--pendentes", "-1"} << "números inteiros";
        // metricas has no JSON form, so --json is a usage error for it.
        QTest::newRow("métricas em JSON") << QStringList{"metricas", "--json"} << "--json não vale";
        QTest::newRow("verificar, opção desconhecida")
            << QStringList{"verificar", "--critico", "5"} << "Opção desconhecida: critico";
        QTest::newRow("verificar, opção de outro comando")
            << QStringList{"verificar", "--superlog"}
            << "A opção --superlog não vale para o comando verificar.";
        QTest::newRow("verificar, argumento a mais")
            << QStringList{"verificar", "x"} << "Uso: mfe-kodra-cli verificar";
        // The next three rows give a missing value, zero and a word. Each must be reported as a
        // --timeout error, which shows -t is the same option.
        QTest::newRow("verificar, sem o valor") << QStringList{"verificar", "--timeout"} << "--timeout";
        QTest::newRow("verificar, timeout zero") << QStringList{"verificar", "-t", "0"} << "--timeout";
        QTest::newRow("verificar, timeout em texto") << QStringList{"verificar", "-t", "dez"} << "--timeout";
    }
    // A usage error exits 64; verificar's, 3 (UNKNOWN), since a monitoring engine takes any status
    // above 3 for a failure of its own.
    void usoErrado() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensagem);
        // A fresh fixture per row, so the device's call count starts at 0.
        CliFixture fx;
        // The expected status depends only on the command word: 3 for verificar, 64 for everything
        // else, including the row with no command at all.
        QCOMPARE(fx.run(argumentos), argumentos.value(0) == QLatin1String("verificar") ? 3 : 64);
        // A containment check, so a row only has to give the distinctive part of the message.
        QVERIFY2(fx.erros.contains(mensagem), qPrintable(fx.erros));
        // Parsing fails before any call is made.
        QCOMPARE(fx.device->count(), 0);
    }

    // Under --json a usage error is an object with the common keys too: no call, no session.
    void usoErradoEmJson_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("comando");
        QTest::newRow("sessão negativa") << QStringList{"sessao", "-1", "--json"} << "sessao";
        QTest::newRow("comando desconhecido") << QStringList{"--json", "ativar"} << QString();
        QTest::newRow("opção de outro comando") << QStringList{"status", "--superlog", "--json"} << "status";
        QTest::newRow("limite negativo")
            << QStringList{"verificar", "--pendentes", "-1", "--json"} << "verificar";
        QTest::newRow("sem código") << QStringList{"status", "--json"} << "status";
    }
    // Same statuses as usoErrado, but the error must also come out as a JSON object on standard
    // output.
    void usoErradoEmJson() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, comando);
        CliFixture fx;
        // verificar's usage errors are UNKNOWN (3), as monitoring plugins' are.
        QCOMPARE(fx.run(argumentos), comando == QLatin1String("verificar") ? 3 : 64);
        // Even a usage error keeps the schema version, 1, like a normal answer.
        const QJsonObject o = fx.json();
        QCOMPARE(o.value(QStringLiteral("esquema")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("comando")).toString(), comando);
        // QJsonObject::value gives Undefined for a missing key, and isNull is false for Undefined.
        // So this check and the loop below demand the keys be written explicitly as null, not left
        // out.
        QCOMPARE(o.value(QStringLiteral("comando")).isNull(), comando.isEmpty());
        for (const char* nulo : {"sessao", "codigo", "falha"})
            QVERIFY2(o.value(QLatin1String(nulo)).isNull(), nulo);
        // The same non-empty message must also appear on the error output, for someone reading the
        // terminal.
        QVERIFY(!o.value(QStringLiteral("mensagem")).toString().isEmpty());
        QVERIFY(fx.erros.contains(o.value(QStringLiteral("mensagem")).toString()));
        QCOMPARE(fx.device->count(), 0);
    }

    // Neither --help nor --version calls the device, and both exit 0.
    void ajudaEVersao() {
        CliFixture fx;
        QCOMPARE(fx.run({"--help"}), 0);
        for (const char* comando :
             {"consultar", "status [--mfe]", "log [--superlog] [-o ARQUIVO]", "sessao N", "verificar",
              "relatorio [-o ARQUIVO]", "metricas [-o ARQUIVO]"})
            QVERIFY2(fx.saida.contains(QLatin1String(comando)), comando);
        // Every exit status, verificar's own included.
        const QString saidas = fx.saida.mid(fx.saida.indexOf(QStringLiteral("Saída:")));
        // The search starts at "Saída:", so numbers earlier in the help do not count. The \b and
        // the trailing space keep "0" from matching inside "10 ".
        for (const char* status : {"0", "1", "2", "3", "64", "74"})
            QVERIFY2(saidas.contains(QRegularExpression(QStringLiteral("\\b%1 ").arg(QLatin1String(status)))),
                     status);
        QVERIFY(fx.saida.contains(QStringLiteral("(padrão: 3)")));
        // Every exit status, each on its line.
        for (const char* status : {"   0  sucesso do MFE", "   1  recusado pelo MFE", "   2  sem resposta",
                                   "  64  uso errado", "  74  erro ao gravar", "   3  UNKNOWN"})
            QVERIFY2(fx.saida.contains(QLatin1String(status)), status);
        // The --version line starts with the program's name followed by a space.
        QCOMPARE(fx.run({"--version"}), 0);
        QVERIFY(fx.saida.startsWith(QStringLiteral("mfe-kodra-cli ")));
        QCOMPARE(fx.device->count(), 0);
    }

    // The code's sources, in their order; it never shows in the output.
    void fontesDoCodigo() {
        // The three sources are set before the first run; each run then removes one to show the
        // next one down.
        CliFixture fx;
        const QString arquivo = fx.pasta.filePath(QStringLiteral("codigo"));
        // The file holds the code, a CRLF and a second line. Only the first line, without its CR,
        // may be sent: the call's first argument must equal kCodigo exactly.
        writeAll(arquivo, (kCodigo + QStringLiteral("\r\nresto\n")).toUtf8());
        // Owner-only permissions, because a file others can read is refused (see
        // codigoRecusadoAntesDeChamar).
        QVERIFY(QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        fx.variaveis.insert(QStringLiteral("MFE_CODIGO_ATIVACAO"), QStringLiteral("do-ambiente-1"));
        fx.terminal = QStringLiteral("do-terminal-1");

        // A 10001 refusal makes each run exit 1. What matters here is which code was sent, not the
        // answer.
        fx.device->answerWithSession("10001|Codigo de ativacao invalido||");
        QCOMPARE(fx.run({"status", "--codigo-arquivo", arquivo}), 1);
        QCOMPARE(fx.device->last().text(0), kCodigo);

        fx.device->answerWithSession("10001|Codigo de ativacao invalido||");
        // Without --codigo-arquivo, the environment variable wins over the terminal.
        QCOMPARE(fx.run({"status"}), 1);
        QCOMPARE(fx.device->last().text(0), QStringLiteral("do-ambiente-1"));

        // With the variable gone, the code is read from the terminal.
        fx.variaveis.clear();
        fx.device->answerWithSession("10001|Codigo de ativacao invalido||");
        QCOMPARE(fx.run({"status", "--json"}), 1);
        QCOMPARE(fx.device->last().text(0), QStringLiteral("do-terminal-1"));
        // perguntas is 1: the terminal was asked only in this third run, never while a higher
        // source gave the code.
        QCOMPARE(fx.perguntas, 1);
        // The typed code is never echoed, on either output.
        for (const QString& texto : {fx.saida, fx.erros})
            QVERIFY(!texto.contains(QStringLiteral("do-terminal")));
        // The JSON message is the program's own accented sentence, not the device's unaccented
        // text.
        QCOMPARE(fx.json().value(QStringLiteral("mensagem")).toString(),
                 QStringLiteral("Código de Ativação inválido"));
        QVERIFY(fx.device->problems().isEmpty());
    }

    // Each row sets whether the code file is readable by others, the text typed at the terminal,
    // and the expected refusal.
    void codigoRecusadoAntesDeChamar_data() {
        QTest::addColumn<bool>("abertoAOutros");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("mensagem");
#ifdef Q_OS_UNIX
        // Only built on Unix.
        QTest::newRow("arquivo legível por outros")
            << true << QString() << "pode ser lido por outros usuários";
#endif
        // Seven characters, one short of the eight required.
        QTest::newRow("código curto") << false << "1234567"
                                      << "no mínimo 8 caracteres";
        // An empty terminal value leaves fx.terminal unset, so nothing is typed at all.
        QTest::newRow("nada digitado") << false << QString() << "Informe o código de ativação";
    }
    void codigoRecusadoAntesDeChamar() {
        QFETCH(bool, abertoAOutros);
        QFETCH(QString, terminal);
        QFETCH(QString, mensagem);
        CliFixture fx;
        QStringList argumentos{"log"};
        if (abertoAOutros) {
            const QString arquivo = fx.pasta.filePath(QStringLiteral("codigo"));
            writeAll(arquivo, kCodigo.toUtf8());
            // ReadGroup and ReadOther are added to the owner bits, so the file is readable by
            // others.
            QVERIFY(QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther));
            argumentos << "--codigo-arquivo" << arquivo;
        }
        // An empty terminal value means "do not type", not "type an empty line".
        if (!terminal.isEmpty()) fx.terminal = terminal;
        // All three cases exit 64 with no call made.
        QCOMPARE(fx.run(argumentos), 64);
        QVERIFY2(fx.erros.contains(mensagem), qPrintable(fx.erros));
        QCOMPARE(fx.device->count(), 0);
    }

    // Success, refusal, busy, a response without a code and none at all.
    void codigosDeSaida_data() {
        QTest::addColumn<QByteArray>("resposta");  // after the session
        QTest::addColumn<int>("saida");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("falha");
        // Only this row counts as in operation; the busy row is the only one with a failure kind
        // next to a result code.
        QTest::newRow("sucesso") << QByteArray("08000|SAT em operacao||") << 0 << "08000" << QString();
        QTest::newRow("recusa") << QByteArray("08099|Erro desconhecido||") << 1 << "08099" << QString();
        QTest::newRow("ocupado") << QByteArray("08098|SAT em processamento. Tente novamente.||") << 2
                                 << "08098"
                                 << "ocupado";
        // The library's own sentence in place of an answer: no result code, unreadable as an answer.
        QTest::newRow("sem código") << QByteArray() << 2 << QString() << "ilegivel";
    }
    void codigosDeSaida() {
        QFETCH(QByteArray, resposta);
        QFETCH(int, saida);
        QFETCH(QString, codigo);
        QFETCH(QString, falha);
        CliFixture fx;
        // An empty row makes the device answer with a bare sentence and no session, the way a
        // library error reads, instead of a normal answer.
        if (resposta.isEmpty())
            fx.device->answer(QByteArray("Funcao nao encontrada"));
        else
            fx.device->answerWithSession(resposta);
        QCOMPARE(fx.run({"consultar", "--json"}), saida);
        const QJsonObject o = fx.json();
        QCOMPARE(o.value(QStringLiteral("esquema")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("comando")).toString(), QStringLiteral("consultar"));
        QCOMPARE(o.value(QStringLiteral("falha")).toString(), falha);
        QCOMPARE(o.value(QStringLiteral("falha")).isNull(), falha.isEmpty());
        // sessao is the number the call carried, even when the answer could not be read.
        QCOMPARE(o.value(QStringLiteral("sessao")).toInt(), fx.device->last().numeroSessao);
        QCOMPARE(o.value(QStringLiteral("codigo")).toString(), codigo);
        QCOMPARE(o.value(QStringLiteral("codigo")).isNull(), codigo.isEmpty());
        // em_operacao is true only for the 0 status.
        QCOMPARE(o.value(QStringLiteral("em_operacao")).toBool(), saida == 0);
        // campos is an array in every case, the unreadable one included.
        QVERIFY(o.value(QStringLiteral("campos")).isArray());
        QVERIFY(!o.value(QStringLiteral("mensagem")).toString().isEmpty());
        QVERIFY(fx.device->problems().isEmpty());
    }

    // An answer that cannot be read says what is wrong with it, never "Resposta do MFE: a - b".
    void respostaIlegivel_data() {
        QTest::addColumn<QByteArray>("resposta");  // as the device sends it
        QTest::addColumn<QString>("motivo");
        // Control bytes and no bar at all.
        QTest::newRow("sem separadores") << QByteArray("\x01MFE: resposta corrompida \x02\x03")
                                         << "resposta sem separadores";
        // Only two fields: a session and a cut-off code.
        QTest::newRow("cortada") << QByteArray("123456|08") << "resposta com 2 campos";
        // Three fields, but "a" is not a result code.
        QTest::newRow("código que não é código")
            << QByteArray("123456|a|b") << "resposta com 3 campos e código de resultado inválido";
    }
    void respostaIlegivel() {
        QFETCH(QByteArray, resposta);
        QFETCH(QString, motivo);
        CliFixture fx;
        fx.device->answer(resposta);
        // An unreadable answer exits 2, like no answer.
        QCOMPARE(fx.run({"consultar"}), 2);
        QVERIFY2(fx.saida.contains(QStringLiteral("Resposta ilegível do MFE: ") + motivo),
                 qPrintable(fx.saida));
        // No "Resposta do MFE:" line built from the bad fields.
        QVERIFY2(!fx.saida.contains(QStringLiteral("Resposta do MFE:")), qPrintable(fx.saida));
        // Queued again, because each run uses up one answer.
        fx.device->answer(resposta);
        QCOMPARE(fx.run({"consultar", "--json"}), 2);
        const QJsonObject o = fx.json();
        QCOMPARE(o.value(QStringLiteral("falha")).toString(), QStringLiteral("ilegivel"));
        QVERIFY(o.value(QStringLiteral("codigo")).isNull());
        // The JSON message ends with the same reason the text gives.
        QVERIFY(o.value(QStringLiteral("mensagem")).toString().endsWith(motivo));
    }

    // The window's settings file beside the program chooses the mode; --dll and --integrador win for
    // one run. The mode shows in what a missing answer says.
    void modoDasConfiguracoes() {
        CliFixture fx;
        const QByteArray ocupado = "08098|SAT em processamento. Tente novamente.||";
        // ACESSO=INTEGRADOR under [DEFAULT] picks the mode for runs without a flag. CRLF line
        // ends, as the settings file is written.
        writeAll(fx.pasta.filePath(QStringLiteral("mfe-kodra.ini")), "[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        fx.device->answerWithSession(ocupado);
        // A busy answer exits 2 and hints at the Integrador, the mode in use.
        QCOMPARE(fx.run({"consultar"}), 2);
        QVERIFY2(fx.saida.contains(QStringLiteral("se o Integrador está em execução")), qPrintable(fx.saida));
        fx.device->answerWithSession(ocupado);
        // --dll overrides the settings for this run only, and the hint switches to the DLL.
        QCOMPARE(fx.run({"consultar", "--dll"}), 2);
        QVERIFY2(fx.saida.contains(QStringLiteral("se a DLL")), qPrintable(fx.saida));

        // No mode chosen and no library beside the program: nothing is called.
        fx.comDispositivo = false;
        // The settings file is rewritten without ACESSO, so no mode is chosen.
        writeAll(fx.pasta.filePath(QStringLiteral("mfe-kodra.ini")), "[DEFAULT]\r\n");
        // With no mode chosen, the run exits 2 and the explanation goes to the error output.
        QCOMPARE(fx.run({"consultar"}), 2);
        QVERIFY(fx.erros.contains(QStringLiteral("O modo de acesso ainda não foi selecionado.")));
        // --dll picks a mode, but the library is missing. The message names the library file this
        // platform expects.
        QCOMPARE(fx.run({"consultar", "--dll"}), 2);
        QVERIFY(fx.erros.contains(
            QStringLiteral("se a DLL \"%1\" está presente").arg(platform::driverLibraryFileName())));
        // Only the first two runs reached the device; the last two never called it.
        QCOMPARE(fx.device->count(), 2);
    }

    // Nothing could be asked: the JSON says why (no library: sem_biblioteca; no mode chosen: no kind).
    void semBibliotecaEmJson() {
        CliFixture fx;
        fx.comDispositivo = false;
        writeAll(fx.pasta.filePath(QStringLiteral("mfe-kodra.ini")), "[DEFAULT]\r\n");
        // sessao is null because no call was made, and the failure kind is sem_biblioteca.
        QCOMPARE(fx.run({"consultar", "--dll", "--json"}), 2);
        QCOMPARE(fx.json().value(QStringLiteral("falha")).toString(), QStringLiteral("sem_biblioteca"));
        QVERIFY(fx.json().value(QStringLiteral("sessao")).isNull());
        QVERIFY(fx.json().value(QStringLiteral("mensagem")).toString().contains(QStringLiteral("se a DLL")));
        // With no mode chosen, falha is null. This tells it apart from a missing library.
        QCOMPARE(fx.run({"consultar", "--json"}), 2);
        QVERIFY(fx.json().value(QStringLiteral("falha")).isNull());
        QVERIFY(fx.json()
                    .value(QStringLiteral("mensagem"))
                    .toString()
                    .contains(QStringLiteral("não foi selecionado")));
        // verificar needs a code before the library matters. With one given, it fails as
        // sem_biblioteca, exiting 3 (its UNKNOWN) rather than 2.
        fx.terminal = kCodigo;
        QCOMPARE(fx.run({"verificar", "--dll", "--json"}), 3);
        QCOMPARE(fx.json().value(QStringLiteral("falha")).toString(), QStringLiteral("sem_biblioteca"));
        QCOMPARE(fx.device->count(), 0);
    }

    // The failure kind of each answer, in the JSON: null on an answer, refusals included.
    void falhaEmJson_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("falha");
        // These rows include the session, because answer() sends the bytes exactly as given.
        QTest::newRow("resposta") << QByteArray("000001|08000|MFE em operação||") << QString();
        QTest::newRow("ocupado") << QByteArray("000001|08098|SAT em processamento. Tente novamente.||")
                                 << "ocupado";
        // An empty answer is sem_resposta, unlike the library sentence in codigosDeSaida, which is
        // ilegivel.
        QTest::newRow("nada") << QByteArray() << "sem_resposta";
        QTest::newRow("ilegível") << QByteArray("resposta sem separadores") << "ilegivel";
    }
    void falhaEmJson() {
        QFETCH(QByteArray, resposta);
        QFETCH(QString, falha);
        CliFixture fx;
        fx.device->answer(resposta);
        // The exit status is not checked here; only the failure kind is.
        fx.run({"consultar", "--json"});
        const QJsonValue dita = fx.json().value(QStringLiteral("falha"));
        // The null case also requires the key to be present.
        if (falha.isEmpty())
            QVERIFY(dita.isNull() && fx.json().contains(QStringLiteral("falha")));
        else
            QCOMPARE(dita.toString(), falha);
    }

    void statusComoObjeto() {
        CliFixture fx;
        // The code is typed at the terminal.
        fx.terminal = kCodigo;
        QStringList f = QString::fromUtf8(statusMfe()).split(QLatin1Char('|'));
        // After the session: field n is f[n - 1].
        f[15 - 1] = QStringLiteral("4 GBytes");
        f[16 - 1] = QStringLiteral("64 KBytes");
        // The all-zero timestamp, which must come out null, not as a date.
        f[24 - 1] = QStringLiteral("00000000000000");
        f[27 - 1] = QStringLiteral("1");
        f[28 - 1] = QStringLiteral("2");
        f[29 - 1] = QStringLiteral("35");
        f[57 - 1] = QStringLiteral("7");
        fx.device->answerWithSession(f.join(QLatin1Char('|')).toUtf8());
        // --mfe selects the MFE status function, checked next, and the MFE layout.
        QCOMPARE(fx.run({"status", "--mfe", "--json"}), 0);
        QCOMPARE(fx.device->last().function, MfeFunction::ConsultarStatusOperacionalMFE);
        const QJsonObject o = fx.json();
        QCOMPARE(o.value(QStringLiteral("leiaute")).toString(), QStringLiteral("mfe"));
        const QJsonObject status = o.value(QStringLiteral("status")).toObject();
        QCOMPARE(status.value(QStringLiteral("numero_serie")).toString(), QStringLiteral("900004019"));
        QCOMPARE(status.value(QStringLiteral("certificado_vencimento")).toString(),
                 QStringLiteral("2030-12-31"));
        // "4 GBytes" becomes 4 × 1024³ = 4294967296 bytes: each unit is a power of 1024, and 64
        // KBytes below becomes 65536.
        QCOMPARE(status.value(QStringLiteral("memoria_total")).toInteger(), 4LL * 1024 * 1024 * 1024);
        QCOMPARE(status.value(QStringLiteral("memoria_usada")).toInteger(), 64LL * 1024);
        // Field 57, "7", comes out as a number, not text.
        QCOMPARE(status.value(QStringLiteral("cupons_pendentes")).toInteger(), 7);
        // The device's clock in the machine's zone, with its offset; "never" (all zeros) is null.
        const QString transmissao = status.value(QStringLiteral("ultima_transmissao")).toString();
        // Field 23, "20261212100000", is read as local time and written with its zone offset. The
        // pattern accepts any offset, so the check holds in any zone.
        QVERIFY2(QRegularExpression(QStringLiteral("^2026-12-12T10:00:00[+-]\\d\\d:\\d\\d$"))
                     .match(transmissao)
                     .hasMatch(),
                 qPrintable(transmissao));
        // QDateTime equality compares instants, so the parsed time with its offset equals local
        // 10:00 on that day.
        QCOMPARE(QDateTime::fromString(transmissao, Qt::ISODate),
                 QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        QVERIFY(status.value(QStringLiteral("ultima_comunicacao")).isNull());
        QVERIFY(status.value(QStringLiteral("horario_atual")).isNull());
        const QJsonObject bloqueio = status.value(QStringLiteral("bloqueio")).toObject();
        // Coded fields come out as objects holding the code and its text or abbreviation.
        QCOMPARE(bloqueio.value(QStringLiteral("codigo")).toInt(), 1);
        QCOMPARE(bloqueio.value(QStringLiteral("texto")).toString(), QStringLiteral("BLOQUEIO SEFAZ"));
        QCOMPARE(
            status.value(QStringLiteral("ambiente")).toObject().value(QStringLiteral("texto")).toString(),
            QStringLiteral("TESTES"));
        QCOMPARE(status.value(QStringLiteral("uf")).toObject().value(QStringLiteral("sigla")).toString(),
                 QStringLiteral("SP"));
        // Every key is lowercase ASCII with digits and underscores: no accents, no capitals.
        for (auto it = status.begin(); it != status.end(); ++it)
            QVERIFY2(QRegularExpression(QStringLiteral("^[a-z][a-z0-9_]*$")).match(it.key()).hasMatch(),
                     qPrintable(it.key()));
        // The listing for people, as the page shows it.
        const QStringList listagem = o.value(QStringLiteral("listagem")).toVariant().toStringList();
        // The listing keeps the dotted label and the accent in "Número".
        QVERIFY(listagem.contains(QStringLiteral(" Número de Série ............ 900004019")));
        // campos keeps the raw fields with the session at 0, so the serial number is at index 5.
        QCOMPARE(o.value(QStringLiteral("campos")).toArray().at(5).toString(), QStringLiteral("900004019"));

        // The text is the page's listing, with its accents.
        fx.device->answerWithSession(statusMfe());
        // The text form prints the same listing line, ending in a newline.
        QCOMPARE(fx.run({"status", "--mfe"}), 0);
        QVERIFY(fx.saida.contains(QStringLiteral(" Número de Série ............ 900004019\n")));
    }

    void logGravadoComoAPagina() {
        CliFixture fx;
        fx.terminal = kCodigo;
        const QByteArray log = "20261213100000|linha um\n20261213100001|linha dois\n";
        fx.device->answerWithSession("15000|Transferencia completa|||" + log.toBase64() + "|");
        const QString arquivo = fx.pasta.filePath(QStringLiteral("log.txt"));
        // With -o and --json, both the file and the JSON are produced.
        QCOMPARE(fx.run({"log", "-o", arquivo, "--json"}), 0);
        const QStringList linhas = fx.json().value(QStringLiteral("linhas")).toVariant().toStringList();
        QVERIFY(!linhas.isEmpty());
        // The file's bytes equal what bytesDoMemo makes from the JSON's lines, so the file and the
        // JSON agree.
        QCOMPARE(readAll(arquivo), bytesDoMemo(linhas));
        // The success note goes to the error output, because standard output carries the JSON.
        QVERIFY(fx.erros.contains(QStringLiteral("salvo com sucesso")));
        // The Base64 text only when asked for.
        QVERIFY(!fx.json().contains(QStringLiteral("campos")));
        fx.device->answerWithSession("15000|Transferencia completa|||" + log.toBase64() + "|");
        // --bruto adds campos, with the Base64 text at index 5 exactly as sent.
        QCOMPARE(fx.run({"log", "--bruto", "--json"}), 0);
        QCOMPARE(fx.json().value(QStringLiteral("campos")).toArray().at(5).toString(),
                 QString::fromLatin1(log.toBase64()));

        fx.device->answerWithSession("15000|Transferencia completa|||" + log.toBase64() + "|");
        // A path through folders that do not exist exits 74, the write-error status.
        QCOMPARE(fx.run({"log", "-o", fx.pasta.filePath(QStringLiteral("nao/existe/log.txt"))}), 74);
        QVERIFY(fx.erros.contains(QStringLiteral("Erro ao tentar salvar o arquivo: ")));
    }

    // A name given to -o is written only as a regular file, a link followed to it; a device, a
    // FIFO, a socket or a folder under it is refused with 74 and a message, and left as it was.
    void saidaNomeada_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<OutputTarget>("kind");
        // Both writing commands meet all nine kinds: eighteen rows.
        for (const char* comando : {"log", "relatorio"}) {
            auto row = [&](const char* nome, OutputTarget kind) {
                QTest::addRow("%s %s", comando, nome) << QString::fromLatin1(comando) << kind;
            };
            row("arquivo comum", OutputTarget::Regular);
            row("arquivo novo", OutputTarget::Missing);
            row("link para arquivo", OutputTarget::LinkToRegular);
            row("link para nada", OutputTarget::LinkToNothing);
            row("FIFO", OutputTarget::Fifo);
            row("dispositivo", OutputTarget::CharDevice);
            row("link para dispositivo", OutputTarget::LinkToDevice);
            row("socket", OutputTarget::Socket);
            row("pasta", OutputTarget::Folder);
        }
    }
    void saidaNomeada() {
        QFETCH(QString, comando);
        QFETCH(OutputTarget, kind);
        QTemporaryDir alvos;
        const QString path = alvos.filePath(QStringLiteral("saida.txt"));
        // makeOutputTarget returns a reason when this system cannot build that kind, and the row
        // is skipped instead of failing.
        if (const QString skip = makeOutputTarget(kind, path); !skip.isEmpty()) QSKIP(qPrintable(skip));
        // A snapshot taken before the run, so a refused target can be shown to be left untouched.
        const auto antes = folderState(alvos.path());
        CliFixture fx;
        fx.terminal = kCodigo;
        // Queues the answers that command's calls take.
        respondeA(fx, comando);
        const int status = fx.run({comando, QStringLiteral("-o"), path});
        // Regular files, new files and links that reach a regular file or nothing are the writable
        // kinds.
        if (isWritableTarget(kind)) {
            QVERIFY2(status == 0, qPrintable(fx.erros));
            // For link kinds, writtenFile gives the file the link leads to.
            const QByteArray escrito = readAll(writtenFile(kind, path));
            QVERIFY(escrito.contains(comando == QLatin1String("log") ? "linha um" : "<!DOCTYPE html>"));
            // The old content is gone: the file was replaced, not appended to.
            QVERIFY(!escrito.contains(olderContent()));
            // The path stays a link exactly when the bytes went to another file. The link is
            // followed, not swapped for a regular file.
            QCOMPARE(QFileInfo(path).isSymLink(), writtenFile(kind, path) != path);
        } else {
            // Any other kind exits 74 with a message naming the path, and the folder is left
            // exactly as it was.
            QCOMPARE(status, 74);
            QVERIFY2(fx.erros.contains(path) && fx.erros.contains(QStringLiteral("nada foi gravado")),
                     qPrintable(fx.erros));
            QCOMPARE(folderState(alvos.path()), antes);
        }
    }

    // "-o -": standard output gets exactly the file's bytes; what is said about the call goes to
    // the error output.
    void saidaPadraoComoArquivo() {
        CliFixture fx;
        fx.terminal = kCodigo;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        // Standard output goes into the buffer, so its bytes can be compared exactly.
        fx.saidaEm = &buffer;
        respondeA(fx, QStringLiteral("log"));
        QCOMPARE(fx.run({"log", "-o", "-", "--json"}), 0);
        // With -o -, the JSON moves to the error output and is parsed from fx.erros.
        const QJsonObject relato = QJsonDocument::fromJson(fx.erros.toUtf8()).object();
        QCOMPARE(relato.value(QStringLiteral("codigo")).toString(), QStringLiteral("15000"));
        const QStringList linhas = relato.value(QStringLiteral("linhas")).toVariant().toStringList();
        QVERIFY(!linhas.isEmpty());
        // Standard output holds exactly the file's bytes and nothing else.
        QCOMPARE(bytes, bytesDoMemo(linhas));
        // "-" is not taken as a file name in the fixture's folder.
        QVERIFY(!QFileInfo::exists(fx.pasta.filePath(QStringLiteral("-"))));

        bytes.clear();
        // Seeking back after clearing is needed: otherwise the buffer keeps writing at its old
        // position, and the bytes would not start with the document.
        buffer.seek(0);
        respondeA(fx, QStringLiteral("relatorio"));
        QCOMPARE(fx.run({"relatorio", "-o", "-"}), 0);
        QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
        QVERIFY(bytes.trimmed().endsWith("</html>"));
        // The one-line summary goes to the error output and starts with "MFE ".
        QVERIFY2(fx.erros.startsWith(QStringLiteral("MFE ")), qPrintable(fx.erros));
        // Nor is a file named "-" made in the current directory.
        QVERIFY(!QFileInfo::exists(QStringLiteral("-")));
    }

    // What does not reach standard output (a full disk here) fails the run with 74, whatever the
    // command and its form, even when the device answered with success.
    void saidaPerdida_data() {
        QTest::addColumn<QStringList>("argumentos");
        const QString arquivo = QStringLiteral("relatorio.html");
        // The rows cover every command and form, plus --help and --version, which call nothing.
        QTest::newRow("consultar") << QStringList{"consultar"};
        QTest::newRow("consultar --json") << QStringList{"consultar", "--json"};
        QTest::newRow("status") << QStringList{"status"};
        QTest::newRow("status --mfe --json") << QStringList{"status", "--mfe", "--json"};
        QTest::newRow("log") << QStringList{"log"};
        QTest::newRow("log --json") << QStringList{"log", "--json"};
        QTest::newRow("log -o -") << QStringList{"log", "-o", "-"};
        QTest::newRow("sessao") << QStringList{"sessao", "1"};
        QTest::newRow("verificar") << QStringList{"verificar"};
        QTest::newRow("verificar --json") << QStringList{"verificar", "--json"};
        QTest::newRow("relatorio") << QStringList{"relatorio", "-o", arquivo};
        QTest::newRow("relatorio --json") << QStringList{"relatorio", "--json", "-o", arquivo};
        QTest::newRow("relatorio -o -") << QStringList{"relatorio", "-o", "-"};
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("--version") << QStringList{"--version"};
    }
    void saidaPerdida() {
        QFETCH(QStringList, argumentos);
        // Every write to /dev/full fails as if the disk were full. The row is skipped where the
        // file cannot be opened.
        QFile cheio(QStringLiteral("/dev/full"));
        if (!cheio.open(QIODevice::WriteOnly)) QSKIP("no /dev/full here");
        CliFixture fx;
        fx.terminal = kCodigo;
        fx.saidaEm = &cheio;
        // log needs its Base64 lines. The other commands get four 08000 answers, enough for the
        // report's four calls.
        if (argumentos.first() == QLatin1String("log"))
            respondeA(fx, QStringLiteral("log"));  // lines to write
        else
            for (int i = 0; i < 4; ++i) fx.device->answerWithSession("08000|MFE em operação||");
        // A relative output file is moved into the fixture's folder. "-" stays standard output.
        if (argumentos.contains(QStringLiteral("-o")) && argumentos.last() != QLatin1String("-"))
            argumentos.last() = fx.pasta.filePath(argumentos.last());
        // Every row exits 74, even when the device answered with success.
        QCOMPARE(fx.run(argumentos), 74);
        QVERIFY2(fx.erros.contains(QStringLiteral("Erro ao escrever na saída padrão: ")),
                 qPrintable(fx.erros));
    }

    void sessaoComDocumento() {
        CliFixture fx;
        fx.terminal = kCodigo;
        // The key arrives as the answer's last field and must come back unchanged in the JSON.
        const QByteArray chave = "CFe35261211111111111111591234567890001234567890";
        // A raw answer with session 000123: the code, a "0000" field, the message, two empty
        // fields, the Base64 document, a date and the key.
        fx.device->answer("000123|06000|0000|Emitido com sucesso|||" + QByteArray("<CFe>á</CFe>").toBase64() +
                          "|20261213|" + chave);
        QCOMPARE(fx.run({"sessao", "123", "--json"}), 0);
        // The call's second argument is the number 123, parsed from the typed "123".
        QCOMPARE(fx.device->last().integer(1), 123);
        const QJsonObject o = fx.json();
        QCOMPARE(o.value(QStringLiteral("codigo")).toString(), QStringLiteral("06000"));
        // The document is decoded from Base64 as UTF-8, so "á" arrives intact.
        QCOMPARE(o.value(QStringLiteral("documento")).toString(), QStringLiteral("<CFe>á</CFe>"));
        QCOMPARE(o.value(QStringLiteral("chave")).toString(), QString::fromLatin1(chave));

        // A 11003 refusal exits 1. The text line joins the code and the message with " - ".
        fx.device->answerWithSession("11003|Sessao nao existe||");
        QCOMPARE(fx.run({"sessao", "124"}), 1);
        QVERIFY(fx.saida.contains(QStringLiteral("11003 - Sessao nao existe")));
    }

    // The stored answer's texts came as UTF-8: shown re-read, not as the code page's characters.
    void sessaoEmUtf8() {
        CliFixture fx;
        fx.terminal = kCodigo;
        // The answer's bytes are UTF-8, accents included.
        fx.device->answer(QStringLiteral("000123|08000|SAT em Operação||").toUtf8());
        QCOMPARE(fx.run({"sessao", "123"}), 0);
        // The text output shows the accents read back correctly, not as single-byte characters.
        QVERIFY2(fx.saida.contains(QStringLiteral("000123|08000|SAT em Operação||")), qPrintable(fx.saida));
        fx.device->answer(QStringLiteral("000123|08000|SAT em Operação||").toUtf8());
        QCOMPARE(fx.run({"sessao", "123", "--json"}), 0);
        // The JSON gives the stored answer whole, as armazenada.
        QCOMPARE(fx.json().value(QStringLiteral("armazenada")).toString(),
                 QStringLiteral("000123|08000|SAT em Operação||"));
        QCOMPARE(fx.json().value(QStringLiteral("numero")).toInt(), 123);
    }

    // The report: four calls, one file with no secret in it, the summary's state in the JSON; a call
    // that fails goes into the report, which is still written.
    void relatorio() {
        CliFixture fx;
        fx.terminal = kCodigo;
        // The answers are used in the order queued: one busy answer and one refusal among the
        // four.
        fx.device->answerWithSession("08000|MFE em operação||");
        fx.device->answerWithSession("10098|SAT em processamento. Tente novamente.||");
        fx.device->answerWithSession(statusMfe());
        fx.device->answerWithSession("15001|Código de ativação inválido|||");
        const QString arquivo = fx.pasta.filePath(QStringLiteral("relatorio.html"));
        // The run still exits 0; the busy call and the refusal only go into the report.
        QCOMPARE(fx.run({"relatorio", "-o", arquivo, "--json"}), 0);
        // Exactly four calls, one per answer queued.
        QCOMPARE(fx.device->calls().size(), 4);
        const QJsonObject o = fx.json();
        // The JSON names the file by its absolute path.
        QCOMPARE(o.value(QStringLiteral("arquivo")).toString(), QFileInfo(arquivo).absoluteFilePath());
        QCOMPARE(o.value(QStringLiteral("numero_serie")).toString(), QStringLiteral("900004019"));
        QCOMPARE(o.value(QStringLiteral("comando")).toString(), QStringLiteral("relatorio"));
        // codigo is the status answer's 10000, not the last call's 15001.
        QCOMPARE(o.value(QStringLiteral("codigo")).toString(), QStringLiteral("10000"));
        const QByteArray html = readAll(arquivo);
        QVERIFY(html.startsWith("<!DOCTYPE html>"));
        // The code typed for the run appears nowhere in the file.
        QVERIFY(!html.contains(kCodigo.toUtf8()));
        // The failed call is in the report by its code, 10098.
        QVERIFY(QString::fromUtf8(html).contains(QStringLiteral("10098")));
    }

    // The Integrador folder named for the run is the one the report names, not the settings' one.
    void relatorioNaPastaDada() {
        CliFixture fx;
        fx.comDispositivo = false;
        fx.terminal = kCodigo;
        // The settings choose DLL and name a folder. The run's --integrador=raiz must override
        // both.
        writeAll(fx.pasta.filePath(QStringLiteral("mfe-kodra.ini")),
                 "[DEFAULT]\r\nACESSO=DLL\r\n[INTEGRADOR]\r\nDIRETORIO=/nas/integrador\r\n");
        // Under a regular file: no request can be written there, so each call fails at once.
        writeAll(fx.pasta.filePath(QStringLiteral("arquivo")), "x");
        // A path under a regular file, so the folder can never exist.
        const QString raiz = fx.pasta.filePath(QStringLiteral("arquivo/Integrador"));
        const QString arquivo = fx.pasta.filePath(QStringLiteral("relatorio.html"));
        // Written although no call could be made; the run's status says no answer came.
        QCOMPARE(fx.run({"relatorio", QStringLiteral("--integrador=") + raiz, "-o", arquivo}), 2);
        // The report is written despite the failure.
        const QString html = QString::fromUtf8(readAll(arquivo));
        // The mode row reads INTEGRADOR, not the settings' DLL.
        QVERIFY2(html.contains(QStringLiteral("<td class=\"r\">Modo de acesso</td><td>INTEGRADOR</td>")),
                 qPrintable(html));
        // The given folder appears HTML-escaped, as the report writes it.
        QVERIFY2(html.contains(raiz.toHtmlEscaped()), qPrintable(html));
        // The settings' folder is not named anywhere.
        QVERIFY(!html.contains(QStringLiteral("/nas/integrador")));
    }

    // A device that echoes the activation code and sends passwords: no command prints them, as text
    // or as JSON, and the journal keeps none.
    void segredosNuncaImpressos_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QByteArray>("resposta");  // after the session
        const QByteArray eco = kEco.toUtf8();
        // The log carries the password after "senha=", inside a psk element split across lines,
        // and the code at the end of a line.
        const QByteArray log =
            "20261213100000|senha=S3NH4\n20261213100001|<psk>\nS3NH4\n</psk> segredo-1234\n";
        QTest::newRow("consultar") << QStringList{"consultar"} << "08000|" + eco + "||";
        QTest::newRow("status") << QStringList{"status"} << "10001|" + eco + "||";
        QTest::newRow("status --mfe") << QStringList{"status", "--mfe"} << statusComSegredos();
        QTest::newRow("log") << QStringList{"log"} << "15000|" + eco + "|||" + log.toBase64() + "|";
        QTest::newRow("sessao") << QStringList{"sessao", "5"} << "11003|" + eco + "||";
        // verificar gets the status answer with its secrets, and the next row a refusal echoing
        // them.
        QTest::newRow("verificar") << QStringList{"verificar"} << statusComSegredos();
        QTest::newRow("verificar, recusado") << QStringList{"verificar"} << "10001|" + eco + "||";
    }
    void segredosNuncaImpressos() {
        QFETCH(QStringList, argumentos);
        QFETCH(QByteArray, resposta);
        CliFixture fx;
        fx.terminal = kCodigo;
        // A journal in the fixture's folder, read back after both runs.
        const QString diario = fx.pasta.filePath(QStringLiteral("chamadas.sqlite"));
        setJournalPath(diario);
        // Resets the journal path and runs mascara::esqueceConhecidos on exit, whatever the
        // outcome, so the next test does not inherit them.
        const auto depois = qScopeGuard([] {
            setJournalPath(QString());
            mascara::esqueceConhecidos();
        });
        // Each row runs twice, as text and then as JSON. Each run uses up one queued answer.
        for (const bool json : {false, true}) {
            fx.device->answerWithSession(resposta);
            fx.run(json ? argumentos + QStringList{QStringLiteral("--json")} : argumentos);
            QVERIFY(fx.device->problems().isEmpty());
            const QString impresso = fx.saida + fx.erros;
            QVERIFY2(!impresso.contains(QLatin1String(kSenha)) && !impresso.contains(kCodigo),
                     qPrintable(impresso));
            // The JSON must carry the mask, which shows the secrets were replaced, not dropped
            // along with their fields.
            if (json) QVERIFY2(impresso.contains(mascara::kMascara), qPrintable(impresso));
        }
        // Asking for ten entries gives two, one per run.
        const QList<JournalEntry> entradas = CallJournal(diario).ultimas(10);
        QCOMPARE(entradas.size(), 2);
        // No journal entry's message keeps the password or the code.
        for (const JournalEntry& e : entradas)
            QVERIFY2(!e.mensagem.contains(QLatin1String(kSenha)) && !e.mensagem.contains(kCodigo),
                     qPrintable(e.mensagem));
    }

    // The report of a device whose serial number is the code: neither its file's name nor the JSON
    // carries it.
    void relatorioSemOCodigo() {
        CliFixture fx;
        fx.terminal = kCodigo;
        // The masking is reset on exit, because this device teaches it the code as a serial
        // number.
        const auto depois = qScopeGuard([] { mascara::esqueceConhecidos(); });
        fx.device->answerWithSession("08000|MFE em operação||");
        fx.device->answerWithSession("10098|SAT em processamento. Tente novamente.||");
        // This status answer's serial number is the code itself.
        fx.device->answerWithSession(statusComSegredos());
        fx.device->answerWithSession("15001|" + kEco.toUtf8() + "|||");
        const QString arquivo = fx.pasta.filePath(QStringLiteral("relatorio.html"));
        QCOMPARE(fx.run({"relatorio", "-o", arquivo, "--json"}), 0);
        // The serial number in the JSON is the mask, not the code.
        QCOMPARE(fx.json().value(QStringLiteral("numero_serie")).toString(), mascara::kMascara);
        QVERIFY(!fx.saida.contains(kCodigo));
        const QByteArray html = readAll(arquivo);
        QVERIFY(!html.contains(kCodigo.toUtf8()) && !html.contains(kSenha));
        // The file name built from the JSON's serial number and the fixture's clock does not carry
        // the code either.
        QVERIFY(
            !relatorio::nomeDoArquivo(fx.json().value(QStringLiteral("numero_serie")).toString(), fx.agora)
                 .contains(kCodigo));
    }

    // A busy device: the report is written, and the run ends with the busy status, not success.
    void relatorioOcupado() {
        CliFixture fx;
        fx.terminal = kCodigo;
        // All four calls answer busy.
        fx.device->answerWithSession("08098|SAT em processamento. Tente novamente.||");
        fx.device->answerWithSession("10098|SAT em processamento. Tente novamente.||");
        fx.device->answerWithSession("10098|SAT em processamento. Tente novamente.||");
        fx.device->answerWithSession("15098|SAT em processamento. Tente novamente.||");
        const QString arquivo = fx.pasta.filePath(QStringLiteral("relatorio.html"));
        // The report ends with 2, the busy status.
        QCOMPARE(fx.run({"relatorio", "-o", arquivo, "--json"}), 2);
        // The file is still written.
        QVERIFY(QFileInfo::exists(arquivo));
        QCOMPARE(fx.json().value(QStringLiteral("falha")).toString(), QStringLiteral("ocupado"));
        // codigo is the status call's 10098, not the log call's 15098.
        QCOMPARE(fx.json().value(QStringLiteral("codigo")).toString(), QStringLiteral("10098"));
    }

    // A pipe or a link to /dev/zero as a network file beside the settings: the report neither waits
    // nor reads without end; the file is named in it as no regular file, and the report is written.
    void relatorioComArquivoDeRedeEspecial_data() {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("link to /dev/zero") << "link to /dev/zero";
    }
    void relatorioComArquivoDeRedeEspecial() {
#ifndef Q_OS_UNIX
        // FIFOs and links to /dev/zero are only built on Unix.
        QSKIP("pipes and links are made the Unix way");
#endif
        QFETCH(QString, tipo);
        CliFixture fx;
        fx.terminal = kCodigo;
        const QString confRede = fx.pasta.filePath(QStringLiteral("ConfRede.xml"));
        // A FIFO with no writer makes an open for reading wait.
        if (tipo == QLatin1String("pipe"))
            QVERIFY(makeFifo(confRede));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), confRede));
        // Four answers, one per report call, so the device is no cause of failure.
        for (int i = 0; i < 4; ++i) fx.device->answerWithSession("08000|MFE em operação||");
        const QString arquivo = fx.pasta.filePath(QStringLiteral("relatorio.html"));
        // An odd network file is no failure of the run: it exits 0.
        QCOMPARE(fx.run({"relatorio", "-o", arquivo}), 0);
        QCOMPARE(fx.device->calls().size(), 4);
        // The report names the file as not a regular file, rather than its content.
        QVERIFY(QString::fromUtf8(readAll(arquivo))
                    .contains(QStringLiteral("ConfRede.xml: não é um arquivo comum")));
    }

    // The monitoring form: its first line and its status, and the JSON's state and reasons.
    void verificar() {
        CliFixture fx;
        fx.terminal = kCodigo;
        fx.device->answerWithSession(statusMfe());
        // The first line starts with the state; what follows " | " is the monitoring form's data
        // part.
        QCOMPARE(fx.run({"verificar"}), 0);
        QVERIFY2(fx.saida.startsWith(QStringLiteral("MFE OK - em operação | ")), qPrintable(fx.saida));

        fx.device->answerWithSession(statusMfe());
        // A window wide enough that the certificate's end falls inside it turns the answer into
        // one warning reason, exiting 1.
        QCOMPARE(fx.run({"verificar", "--dias-certificado", "2000", "--json"}), 1);
        QCOMPARE(fx.json().value(QStringLiteral("estado")).toString(), QStringLiteral("WARNING"));
        QCOMPARE(fx.json().value(QStringLiteral("motivos")).toArray().size(), 1);

        // Busy: asked once more, then a warning; the JSON says the device answered busy.
        fx.device->answerWithSession("10098|SAT em processamento. Tente novamente.||");
        fx.device->answerWithSession("10098|SAT em processamento. Tente novamente.||");
        // Two busy answers: the device is asked once more, then the run warns and exits 1 with
        // "MFE ocupado" as its only reason.
        QCOMPARE(fx.run({"verificar", "--json"}), 1);
        QCOMPARE(fx.json().value(QStringLiteral("falha")).toString(), QStringLiteral("ocupado"));
        QCOMPARE(fx.json().value(QStringLiteral("motivos")).toArray(), QJsonArray{"MFE ocupado"});
        // One call for each of the first two runs and two here: 1 + 1 + 2 = 4.
        QCOMPARE(fx.device->count(), 4);
        // Busy once, then the answer: the answer decides.
        fx.device->answerWithSession("10098|SAT em processamento. Tente novamente.||");
        fx.device->answerWithSession(statusMfe());
        // A busy answer and then a real one make two more calls, 6 in all, and the real answer
        // decides: exit 0.
        QCOMPARE(fx.run({"verificar"}), 0);
        QCOMPARE(fx.device->count(), 6);
        // Nothing at all (the library gave back nothing): no communication.
        fx.device->answer(QByteArray());
        // An empty answer means no communication: CRITICAL, exit 2.
        QCOMPARE(fx.run({"verificar"}), 2);
        QVERIFY(fx.saida.startsWith(QStringLiteral("MFE CRITICAL - sem comunicação com o MFE | ")));

        // Without a code, verificar ends UNKNOWN (3) before any call.
        fx.terminal.reset();
        QCOMPARE(fx.run({"verificar"}), 3);
        QVERIFY(fx.saida.startsWith(QStringLiteral("MFE UNKNOWN - ")));
        QCOMPARE(fx.run({"verificar", "--json"}), 3);
        QCOMPARE(fx.json().value(QStringLiteral("estado")).toString(), QStringLiteral("UNKNOWN"));
        // codigo is null because no call was made.
        QVERIFY(fx.json().value(QStringLiteral("codigo")).isNull());
        QVERIFY(fx.device->problems().isEmpty());
    }
};

// A QCoreApplication is enough: the test runs without any GUI.
QTEST_GUILESS_MAIN(TestCliLinha)
#include "test_cli_linha.moc"
