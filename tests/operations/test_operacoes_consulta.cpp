// The query operations without a window: device query, operational status in both layouts, log.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/ansi_codec.h"
#include "core/conteudo_resposta.h"
#include "core/log_listing.h"
#include "core/status_listing.h"
#include "operations/consulta_mfe.h"
#include "operations/consulta_status.h"
#include "operations/chamada.h"
#include "operations/extracao_log.h"
#include "support/recording_device.h"

namespace {

// The failure text handed to every reader below; the rows that expect it show which answer codes
// make a reader report it, for example the busy code 08098 in consultaMfe or 10098 in status.
const QString kFalha = QStringLiteral("Falha na comunicação.");

// Reads a file from the STATUS_FIXTURES folder, decodes its bytes with ansi::toUnicode and trims
// the surrounding whitespace; a file that cannot be opened stops the whole run through qFatal
// instead of failing one row.
QString fixture(const char* name) {
    QFile f(QStringLiteral(STATUS_FIXTURES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("fixture %s missing", name);
    return ansi::toUnicode(f.readAll()).trimmed();
}

}  // namespace

class TestOperacoesConsulta : public QObject {
    Q_OBJECT
private slots:
    // Rows for the device query: the raw answer, whether the device is said to be in operation,
    // and the messages expected. Only code 08000 counts as in operation, 08098 adds the failure
    // text, and an answer with no separators is shown whole as the message.
    void consultaMfe_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<bool>("emOperacao");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("em operação") << "123456|08000|MFE em operação||" << true << QStringList{};
        QTest::newRow("inoperante") << "123456|08099|Erro||" << false << QStringList{};
        QTest::newRow("ocupado") << "123456|08098|ocupado||" << false << QStringList{kFalha};
        QTest::newRow("texto da biblioteca")
            << "Função não encontrada" << false << QStringList{QStringLiteral("Função não encontrada")};
    }
    void consultaMfe() {
        QFETCH(QString, retorno);
        QFETCH(bool, emOperacao);
        QFETCH(QStringList, mensagens);
        // The answer carries no session number here; the last check shows that this query never
        // yields a listing, whatever the answer.
        const auto r = consulta_mfe::le(Resposta(retorno), kFalha);
        QCOMPARE(r.emOperacao, emOperacao);
        QCOMPARE(r.mensagens, mensagens);
        QVERIFY(!r.linhas);
    }

    // The listing column is empty when no listing is expected, because status() compares it
    // through value_or and so treats an absent listing as an empty list.
    void status_data() {
        QTest::addColumn<int>("leiaute");
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("esqueceCodigo");
        QTest::addColumn<QStringList>("linhas");  // empty: no listing
        // The layout travels through the table as an int and is cast back in status() to choose
        // the SAT or MFE reader.
        const int sat = int(consulta_status::Leiaute::SAT), mfe = int(consulta_status::Leiaute::MFE);
        // The complete answers come from fixtures, and their expected listings come from
        // listaStatusSAT and listaStatusMFE applied to the same text, so these rows tie each
        // reader to its listing function rather than to fixed lines.
        const QString satOk = fixture("sat_completo.resposta"), mfeOk = fixture("mfe_completo.resposta");
        QTest::newRow("SAT completo") << sat << satOk << QStringList{} << false << listaStatusSAT(satOk);
        QTest::newRow("MFE completo") << mfe << mfeOk << QStringList{} << false << listaStatusMFE(mfeOk);
        QTest::newRow("SAT código errado")
            << sat << "1|10001|x||" << QStringList{"Código de Ativação inválido"} << true << QStringList{};
        // Here the layouts differ: with the same 10001 answer, MFE lists a single blank line " "
        // where SAT lists nothing; the unknown code 10777 also gives MFE that blank line and no
        // message.
        QTest::newRow("MFE código errado: uma linha em branco")
            << mfe << "1|10001|x||" << QStringList{"Código de Ativação inválido"} << true << QStringList{" "};
        // The busy code 10098 both reports the failure text and sets esqueceCodigo, just like the
        // wrong activation code.
        QTest::newRow("SAT ocupado") << sat << "1|10098|x||" << QStringList{kFalha} << true << QStringList{};
        QTest::newRow("MFE código desconhecido")
            << mfe << "1|10777|x||" << QStringList{} << false << QStringList{" "};
    }
    void status() {
        QFETCH(int, leiaute);
        QFETCH(QString, retorno);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, esqueceCodigo);
        QFETCH(QStringList, linhas);
        const Desfecho d = consulta_status::Leiaute(leiaute) == consulta_status::Leiaute::SAT
                               ? consulta_status::sat::le(Resposta(retorno), kFalha)
                               : consulta_status::mfe::le(Resposta(retorno), kFalha);
        QCOMPARE(d.mensagens, mensagens);
        QCOMPARE(d.esqueceCodigo, esqueceCodigo);
        // Because of value_or, a row cannot tell an absent listing from an empty one.
        QCOMPARE(d.linhas.value_or(QStringList{}), linhas);
    }

    void log() {
        // Two log lines in raw bytes; the answer carries them Base64-encoded after five
        // separators, so the log is the sixth field.
        const QByteArray log = "20240131235959|SAT|info|linha um\n20240131235959|SAT|info|linha dois\n";
        const Resposta ok(QStringLiteral("1|15000|Transferencia completa|||") +
                          QString::fromLatin1(log.toBase64()));
        // The same answer read as a whole log and as a superlog must match linhasDoLog and
        // linhasDoSuperLog respectively; value() throws if either reader gives no listing.
        QCOMPARE(extracao_log::inteiro::le(ok, kFalha).linhas.value(), linhasDoLog(log));
        QCOMPARE(extracao_log::superlog::le(ok, kFalha).linhas.value(), linhasDoSuperLog(log));

        // Code 15001 is the refusal for a wrong activation code: it gives the message, asks for
        // the code to be forgotten, and lists nothing.
        const Desfecho recusado = extracao_log::inteiro::le(Resposta("1|15001|x||"), kFalha);
        QCOMPARE(recusado.mensagens, QStringList{QStringLiteral("Código de Ativação inválido")});
        QVERIFY(recusado.esqueceCodigo);
        QVERIFY(!recusado.linhas);
        // A log that is not Base64 is said so, and nothing is listed.
        const Desfecho invalido = extracao_log::inteiro::le(Resposta("1|15000|x|||@@@não base64@@@"), kFalha);
        QCOMPARE(invalido.mensagens, QStringList{msgConteudoNaoDecodificado()});
        QVERIFY(!invalido.linhas);
        // A success that ends before the log field lists nothing.
        QVERIFY(!extracao_log::inteiro::le(Resposta("1|15000|x"), kFalha).linhas);
    }

    // Saving the listing: a name is required; the file is written or the failure named.
    void logGravado() {
        // validaGravacao returns a refusal only when the name is empty; that refusal keeps the
        // field (esvazia is false), and a usable path returns nothing.
        const auto semNome = extracao_log::validaGravacao(QString());
        QVERIFY(semNome);
        QCOMPARE(semNome->mensagem, QStringLiteral("O nome do arquivo não foi especificado"));
        QVERIFY(!semNome->esvazia);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        QVERIFY(!extracao_log::validaGravacao(path));
        // grava reports success as one message naming the full path.
        QCOMPARE(extracao_log::grava(path, {QStringLiteral("um"), QStringLiteral("dois")}).mensagens,
                 QStringList{QStringLiteral("Arquivo ") + path + QStringLiteral(" salvo com sucesso")});
        QFile gravado(path);
        QVERIFY(gravado.open(QIODevice::ReadOnly));
        // Only the start of the file is checked, so the line separator written between the lines
        // is left open.
        QVERIFY(gravado.readAll().startsWith("um"));
        // A path whose folder does not exist must fail with the error message followed only by the
        // path.
        const QString semPasta = dir.filePath(QStringLiteral("ausente/log.txt"));
        QCOMPARE(extracao_log::grava(semPasta, {QStringLiteral("um")}).mensagens,
                 QStringList{QStringLiteral("Erro ao tentar salvar o arquivo: ") + semPasta});
        // A folder under the name: refused, the reason on a second line.
        const QStringList pasta = extracao_log::grava(dir.path(), {QStringLiteral("um")}).mensagens;
        // Saving onto a folder yields one message whose first line is the error and the path,
        // followed by "\n\r" and the reason; the final check shows the folder is left in place.
        QCOMPARE(pasta.size(), 1);
        QVERIFY2(pasta.first().startsWith(QStringLiteral("Erro ao tentar salvar o arquivo: ") + dir.path() +
                                          QStringLiteral("\n\r")),
                 qPrintable(pasta.first()));
        QVERIFY(QFileInfo(dir.path()).isDir());
    }

    // The direct call sends the typed request with a fresh session number and keeps it with the answer.
    void chamadaDireta() {
        // The recording device answers with the session number of the request put in front of the
        // given fields, so the answer's first field can be compared with the number that was sent.
        RecordingDevice device;
        device.answerWithSession("08000|MFE em operação||");
        const Resposta r = chama(device, consulta_mfe::pedido());
        QCOMPARE(device.calls().size(), 1);
        QCOMPARE(r.numSessao().size(), 6);
        // The first field of the answer, read as an integer, equals the session number kept in the
        // Resposta, which proves the number sent and the number kept are the same six-digit value.
        QCOMPARE(r.inteiro(0), r.numSessao().toInt());
        QVERIFY(consulta_mfe::le(r, kFalha).emOperacao);
    }
};

QTEST_GUILESS_MAIN(TestOperacoesConsulta)
#include "test_operacoes_consulta.moc"
