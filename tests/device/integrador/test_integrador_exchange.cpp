#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

#include "core/ansi_codec.h"
#include "device/integrador_exchange.h"
#include "device/integrador_request.h"
#include "device/integrador_wait.h"
#include "integrador_fixture.h"
#include "support/file_modes.h"

Q_DECLARE_METATYPE(MfeFunction)
Q_DECLARE_METATYPE(ResponseEncoding)

using namespace std::chrono_literals;

namespace {

// The mock clock's time of day gives this identifier.
const QDateTime kStart(QDate(2026, 12, 13), QTime(12, 34, 56, 789));
const QString kIdentificador = QStringLiteral("18090433");
const QString kRequestName = QStringLiteral("ConsultarMFe18090433.xml");

QByteArray ansiText(const char* text) {
    return ansi::fromUnicode(QString::fromUtf8(text));
}

}  // namespace

class TestIntegradorExchange : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<MockClock> clock_;
    std::unique_ptr<IntegradorExchange> exchange_;
    std::unique_ptr<QTimer> guard_;

    QString input() const { return root_->filePath(QStringLiteral("Input")); }
    QString output() const { return root_->filePath(QStringLiteral("Output")); }
    QString outputFile(const QString& name) const { return QDir(output()).filePath(name); }
    QStringList outputFiles() const { return QDir(output()).entryList(QDir::Files, QDir::Name); }

    // Runs `step` once the exchange is waiting: the request file is written by then. A step that
    // never ran dies with its test.
    std::unique_ptr<QObject> steps_;
    void whenWaiting(std::function<void()> step, int afterMs = 0) {
        QTimer::singleShot(afterMs, steps_.get(), step);
    }
    void moveClockPastTheDeadline() { clock_->advanceMSecs(24LL * 3600 * 1000); }
    // The service: answers the pending request.
    void answer(const QString& retorno, ResponseEncoding encoding = ResponseEncoding::Utf8WithBom) {
        const QString id = pendingRequestIdentifier(input());
        QVERIFY(
            writeFile(outputFile(QStringLiteral("resp.tmp")), responseDocument(id, retorno, {}, encoding)));
        QVERIFY(QFile::rename(outputFile(QStringLiteral("resp.tmp")), outputFile("Resp" + id + ".xml")));
    }

private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(root_->path()).mkpath(QStringLiteral("Input")));
        QVERIFY(QDir(root_->path()).mkpath(QStringLiteral("Output")));
        clock_ = std::make_unique<MockClock>(kStart);
        exchange_ = std::make_unique<IntegradorExchange>(root_->path(), clock_.get());
        // Looks prompted by changes only: a missed change would show as a wait that never ends.
        exchange_->setRescanInterval(1h);
        // Nor may the deadline timer stand in for a missed change (the mock clock never reaches it).
        exchange_->setWaitOverride(1h);
        // A broken wait ends with the busy text instead of hanging the test run.
        steps_ = std::make_unique<QObject>();
        guard_ = std::make_unique<QTimer>();
        guard_->setSingleShot(true);
        connect(guard_.get(), &QTimer::timeout, this, [this] {
            moveClockPastTheDeadline();
            writeFile(outputFile(QStringLiteral("guard.tmp")), "wake up");
        });
        guard_->start(5000);
    }
    void cleanup() {
        guard_.reset();
        steps_.reset();
        exchange_.reset();
    }

    void requestCarriesTheIdentifierAndSession() {
        QByteArray request;
        whenWaiting([&] {
            request = readFile(QDir(input()).filePath(kRequestName));
            answer(QStringLiteral("000123|08000|MFE em operação|||"));
        });
        exchange_->call(MfeFunction::ConsultarSAT, 123, {});
        // Same bytes as the request file of this method and session, under the clock's identifier.
        QCOMPARE(request, integrador_request::build(mfeFunctionInfo(MfeFunction::ConsultarSAT),
                                                    kIdentificador.toLatin1(), 123, {}));
        QVERIFY(request.contains("<Valor>18090433</Valor>"));
        QVERIFY(request.contains("<Valor>123</Valor>"));
    }

    // A request can carry an activation code, and the folder is shared with another program.
    void requestFileIsTheOwnersAlone() {
        useTheUsualCreationMask();
        const QString path = QDir(input()).filePath(kRequestName);
        bool closed = false;
        whenWaiting([&] {
            closed = QFile::exists(path) && !openToOthers(path);
            answer(QStringLiteral("1|08000|||"));
        });
        exchange_->call(MfeFunction::ConsultarSAT, 1, {});
        QVERIFY(closed);
    }

    void existingRequestFileIsReplaced() {
        const QString path = QDir(input()).filePath(kRequestName);
        QVERIFY(writeFile(path, QByteArray(4000, 'x')));
        whenWaiting([&] { answer(QStringLiteral("1|08000|||")); });
        exchange_->call(MfeFunction::ConsultarSAT, 1, {});
        QCOMPARE(readFile(path), integrador_request::build(mfeFunctionInfo(MfeFunction::ConsultarSAT),
                                                           kIdentificador.toLatin1(), 1, {}));
    }

    void busyTextAtTheDeadline_data() {
        QTest::addColumn<MfeFunction>("function");
        QTest::addColumn<int>("numeroSessao");
        QTest::addColumn<QList<MfeArg>>("args");
        QTest::addColumn<QByteArray>("expected");
        using F = MfeFunction;
        const QByteArray cod("12345678");
        QTest::newRow("ConsultarMFe") << F::ConsultarSAT << 123 << QList<MfeArg>{}
                                      << QByteArray("000123|08098|SAT em processamento. Tente novamente.||");
        QTest::newRow("EnviarDadosVenda")
            << F::EnviarDadosVenda << 654321 << QList<MfeArg>{cod, QByteArray("<CFe/>")}
            << QByteArray("654321|06098|0000|SAT em processamento. Tente novamente.||");
        QTest::newRow("CancelarUltimaVenda")
            << F::CancelarUltimaVenda << 42
            << QList<MfeArg>{cod, QByteArray("CFe1"), QByteArray("<CFeCanc/>")}
            << QByteArray("000042|07098|0000|SAT em processamento. Tente novamente.||");
        QTest::newRow("status MFE") << F::ConsultarStatusOperacionalMFE << 1 << QList<MfeArg>{cod}
                                    << QByteArray("000001|10098|SAT em processamento. Tente novamente.||");
        QTest::newRow("rede MFE, long session")
            << F::ConfigurarInterfaceDeRedeMFE << 1234567 << QList<MfeArg>{cod, QByteArray("<config/>")}
            << QByteArray("1234567|12098|SAT em processamento. Tente novamente.||");
        QTest::newRow("AssociarAssinatura")
            << F::AssociarAssinatura << 999998 << QList<MfeArg>{cod, QByteArray("1"), QByteArray("2")}
            << QByteArray("999998|13098|SAT em processamento. Tente novamente.||");
    }
    void busyTextAtTheDeadline() {
        QFETCH(MfeFunction, function);
        QFETCH(int, numeroSessao);
        QFETCH(QList<MfeArg>, args);
        const qint64 waitMs = mfeFunctionInfo(function).waitSeconds * 1000LL;
        exchange_->setWaitOverride(std::nullopt);
        exchange_->setRescanInterval(1ms);

        // One millisecond before the method's deadline the wait goes on; at the deadline it ends.
        bool deadlineReached = false;
        whenWaiting([&] { clock_->advanceMSecs(waitMs - 1); });
        whenWaiting(
            [&] {
                deadlineReached = true;
                clock_->advanceMSecs(1);
            },
            50);
        // The busy text, yet no device said busy: nothing answered in time.
        const DeviceAnswer a = exchange_->answer(function, numeroSessao, args);
        QTEST(a.texto, "expected");
        QCOMPARE(a.falha, FalhaChamada::SemResposta);
        QVERIFY(deadlineReached);
        QCOMPARE(QDir(input()).entryList(QDir::Files), QStringList());  // the request is withdrawn
    }

    // A request nobody took in time carries the activation code; a service started later would
    // run it. With no service at all, nothing is left in the input folder.
    void requestNobodyTookIsWithdrawn() {
        exchange_->setRescanInterval(1ms);
        bool written = false;
        whenWaiting([&] {
            const QStringList files = QDir(input()).entryList(QDir::Files);
            written = files.size() == 1 &&
                      files.first().startsWith(QLatin1String("ConsultarStatusOperacional")) &&
                      readFile(QDir(input()).filePath(files.first())).contains("12345678");
            moveClockPastTheDeadline();
        });
        QCOMPARE(exchange_->call(MfeFunction::ConsultarStatusOperacionalMFE, 1, {QByteArray("12345678")}),
                 QByteArray("000001|10098|SAT em processamento. Tente novamente.||"));
        QVERIFY(written);
        QCOMPARE(QDir(input()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // Only the file this program wrote is withdrawn: whatever stands under its name at the deadline
    // (the service's own file, a link) stays, and a link's target is never touched.
    void somethingElseUnderTheRequestNameStays_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("file written by another") << false;
        QTest::newRow("link to a file elsewhere") << true;
    }
    void somethingElseUnderTheRequestNameStays() {
        QFETCH(bool, link);
        exchange_->setRescanInterval(1ms);
        const QString path = QDir(input()).filePath(kRequestName);
        const QString elsewhere = root_->filePath(QStringLiteral("elsewhere.xml"));
        QVERIFY(writeFile(elsewhere, "not a request"));
        whenWaiting([&] {
            QVERIFY(QFile::remove(path));
            QVERIFY(link ? QFile::link(elsewhere, path) : writeFile(path, "the service's own file"));
            moveClockPastTheDeadline();
        });
        exchange_->call(MfeFunction::ConsultarSAT, 1, {});
        QCOMPARE(QFileInfo(path).isSymLink(), link);
        QCOMPARE(readFile(path), link ? QByteArray("not a request") : QByteArray("the service's own file"));
        QCOMPARE(readFile(elsewhere), QByteArray("not a request"));
    }

    // The service took a request but answered after the wait ended: that answer is nobody's, and a
    // later call over the same folder deletes it when it sees it, whether it was there first or came
    // during that call.
    // Not even an error answer of it is taken for the later request's.
    void lateAnswerIsDeletedByALaterCall_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("duringTheLaterCall");
        QTest::newRow("answer, there first") << false << false;
        QTest::newRow("answer, comes during") << false << true;
        QTest::newRow("error answer, there first") << true << false;
        QTest::newRow("error answer, comes during") << true << true;
    }
    void lateAnswerIsDeletedByALaterCall() {
        QFETCH(bool, error);
        QFETCH(bool, duringTheLaterCall);
        exchange_->setRescanInterval(1ms);
        QString first;
        whenWaiting([&] {
            first = pendingRequestIdentifier(input());
            QVERIFY(QFile::remove(QDir(input()).filePath(kRequestName)));  // the service takes it
            clock_->advanceMSecs(3601 * 1000);  // past the hour's wait, to another identifier
        });
        QCOMPARE(exchange_->call(MfeFunction::ConsultarSAT, 1, {}),
                 QByteArray("000001|08098|SAT em processamento. Tente novamente.||"));
        QCOMPARE(first, kIdentificador);

        const QString late = outputFile("Resp" + first + ".xml");
        const QByteArray lateDocument = error ? responseDocument(first, {}, QStringLiteral("Erro tardio"))
                                              : responseDocument(first, QStringLiteral("000001|08000|||"));
        if (!duringTheLaterCall) QVERIFY(writeFile(late, lateDocument));
        // The service answers the later request once the late answer is gone, so that a late
        // answer left in place shows as a later call that gets no answer.
        QTimer service;
        connect(&service, &QTimer::timeout, this, [&] {
            if (QFile::exists(late) || pendingRequestIdentifier(input()).isEmpty()) return;
            service.stop();
            answer(QStringLiteral("000002|08000|||"));
        });
        whenWaiting([&] {
            if (duringTheLaterCall) QVERIFY(writeFile(late, lateDocument));
            service.start(1);
        });
        // The window makes an exchange for each call: the later call is another object's.
        IntegradorExchange later(root_->path(), clock_.get());
        later.setRescanInterval(1ms);
        later.setWaitOverride(1h);
        QCOMPARE(later.call(MfeFunction::ConsultarSAT, 2, {}), QByteArray("000002|08000|||"));
        QCOMPARE(outputFiles(), QStringList());
    }

    void answerIsTaken_data() {
        QTest::addColumn<ResponseEncoding>("encoding");
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QByteArray>("expected");
        const QString ativado =
            QStringLiteral("018090|04000|Ativado corretamente|1000|SEFAZ: Autorização concedida");
        QTest::newRow("UTF-8 with BOM and CRLF")
            << ResponseEncoding::Utf8WithBom << ativado << ansi::fromUnicode(ativado);
        QTest::newRow("UTF-16 with BOM")
            << ResponseEncoding::Utf16LeWithBom << ativado << ansi::fromUnicode(ativado);
        // Without a mark the UTF-8 bytes come through as they are, for the caller to re-read.
        QTest::newRow("UTF-8 without BOM") << ResponseEncoding::Utf8 << ativado << ativado.toUtf8();
        QTest::newRow("Windows-1252")
            << ResponseEncoding::Windows1252 << ativado
            << ansiText("018090|04000|Ativado corretamente|1000|SEFAZ: Autorização concedida");
    }
    void answerIsTaken() {
        QFETCH(ResponseEncoding, encoding);
        QFETCH(QString, retorno);
        whenWaiting([&] { answer(retorno, encoding); });
        const DeviceAnswer a = exchange_->answer(MfeFunction::AtivarSAT, 18090,
                                                 {1, QByteArray("12345678"), QByteArray("1"), 35});
        QTEST(a.texto, "expected");
        QCOMPARE(a.falha, FalhaChamada::Nenhuma);
        QCOMPARE(outputFiles(), QStringList());                    // the taken file is deleted
        QCOMPARE(QDir(input()).entryList(QDir::Files).size(), 1);  // the request file is not
    }

    void identifierMatchesAsAnInteger_data() {
        QTest::addColumn<QString>("answered");
        QTest::newRow("same text") << kIdentificador;
        QTest::newRow("more zeros") << "000" + kIdentificador;
        QTest::newRow("padded other request") << QStringLiteral("0018090433");
    }
    void identifierMatchesAsAnInteger() {
        QFETCH(QString, answered);
        whenWaiting([&] {
            QVERIFY(writeFile(outputFile(QStringLiteral("r.xml")),
                              responseDocument(answered, QStringLiteral("ok|"))));
        });
        QCOMPARE(exchange_->call(MfeFunction::ConsultarSAT, 1, {}), QByteArray("ok|"));
        QCOMPARE(outputFiles(), QStringList());
    }

    void errorAnswerIsTakenWhateverItsIdentifier() {
        whenWaiting([&] {
            QVERIFY(writeFile(
                outputFile(QStringLiteral("erro.xml")),
                responseDocument(QStringLiteral("00000007"), {}, QStringLiteral("Método inválido"))));
        });
        QCOMPARE(exchange_->call(MfeFunction::ConsultarSAT, 1, {}), ansiText("Método inválido"));
        QCOMPARE(outputFiles(), QStringList());
    }

    // Files that are not the answer stay as they are, whether the answer comes or the deadline.
    void otherFilesAreLeft_data() {
        QTest::addColumn<QByteArray>("leftover");
        QTest::addColumn<bool>("answerComes");
        const QByteArray otherRequest =
            responseDocument(QStringLiteral("00000007"), QStringLiteral("7|08000|||"));
        const QByteArray emptyRetorno = responseDocument(kIdentificador, {});
        const QByteArray malformed(
            "\xEF\xBB\xBF<Integrador><Identificador><Valor>18090433</Valor></Identificador>"
            "<Resposta><retorno>1|08000|</retorno>");
        const QByteArray nested = responseDocument(kIdentificador, {})
                                      .replace("<retorno></retorno>", "<retorno><x>1|08000|</x></retorno>");
        for (bool comes : {true, false}) {
            const char* suffix = comes ? ", answer comes" : ", deadline";
            QTest::addRow("other request%s", suffix) << otherRequest << comes;
            QTest::addRow("empty retorno%s", suffix) << emptyRetorno << comes;
            QTest::addRow("malformed%s", suffix) << malformed << comes;
            QTest::addRow("nested element%s", suffix) << nested << comes;
        }
    }
    void otherFilesAreLeft() {
        QFETCH(QByteArray, leftover);
        QFETCH(bool, answerComes);
        const QString path = outputFile(QStringLiteral("leftover.xml"));
        QVERIFY(writeFile(path, leftover));
        exchange_->setRescanInterval(1ms);  // look at the leftover again and again

        whenWaiting(
            [&] { answerComes ? answer(QStringLiteral("000005|08000|||")) : moveClockPastTheDeadline(); },
            20);
        QCOMPARE(exchange_->call(MfeFunction::ConsultarSAT, 5, {}),
                 answerComes ? QByteArray("000005|08000|||")
                             : QByteArray("000005|08098|SAT em processamento. Tente novamente.||"));
        QCOMPARE(readFile(path), leftover);
        QCOMPARE(outputFiles(), QStringList{QStringLiteral("leftover.xml")});
    }

    // A whole device log is the largest answer there is; one of nearly 18 MB is taken like any other.
    void largeLogAnswerIsTaken() {
        const QByteArray log = QByteArray("20240131235959|SAT|info|Opera\xC3\xA7\xC3\xA3o registrada\n")
                                   .repeated(13 * 1024 * 1024 / 48);
        const QString retorno =
            QStringLiteral("000007|15000|Transferencia completa|||") + QString::fromLatin1(log.toBase64());
        QVERIFY(retorno.size() > 17 * 1000 * 1000);
        whenWaiting([&] { answer(retorno); });
        QCOMPARE(exchange_->call(MfeFunction::ExtrairLogs, 7, {QByteArray("12345678")}), retorno.toLatin1());
        QCOMPARE(outputFiles(), QStringList());
    }

    // An answer to this request beyond the size limit is not read, nor waited for until the
    // deadline: the call says at once which file it is and how large; the file stays.
    void oversizedAnswerIsReportedAtOnce() {
        const QString path = outputFile(QStringLiteral("Resp18090433.xml"));
        const qint64 size = integrador_wait::kMaxAnswerBytes + 1;
        whenWaiting([&] {
            QFile file(outputFile(QStringLiteral("resp.tmp")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(responseDocument(pendingRequestIdentifier(input()), QStringLiteral("15000|")));
            QVERIFY(file.resize(size));  // sparse: the rest costs no disk
            file.close();
            QVERIFY(QFile::rename(file.fileName(), path));
        });
        const DeviceAnswer a = exchange_->answer(MfeFunction::ExtrairLogs, 7, {QByteArray("12345678")});
        QCOMPARE(a.falha, FalhaChamada::Ilegivel);
        const QByteArray& text = a.texto;
        QCOMPARE(ansi::toUnicode(text),
                 QStringLiteral("A resposta do Integrador no arquivo %1 tem %2 bytes, acima do limite de %3 "
                                "bytes, e não foi lida.")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(size)
                     .arg(integrador_wait::kMaxAnswerBytes));
        QVERIFY(clock_->now() < kStart.addSecs(1));  // the deadline was never reached
        QCOMPARE(outputFiles(), QStringList{QStringLiteral("Resp18090433.xml")});
    }

    void fileWrittenInTwoStepsIsTakenOnceComplete() {
        const QByteArray whole = responseDocument(kIdentificador, QStringLiteral("000009|08000|||"));
        const qsizetype cut =
            whole.indexOf("</Resposta>") + 11;  // the retorno is complete, the document is not
        const QString path = outputFile(QStringLiteral("slow.xml"));
        bool restWritten = false;
        whenWaiting([&] { QVERIFY(writeFile(path, whole.left(cut))); });
        whenWaiting(
            [&] {
                QVERIFY(QFile::exists(path));
                QVERIFY(writeFile(path, whole.mid(cut), QIODevice::Append));
                restWritten = true;
            },
            100);
        QCOMPARE(exchange_->call(MfeFunction::ConsultarSAT, 9, {}), QByteArray("000009|08000|||"));
        QVERIFY(restWritten);
        QCOMPARE(outputFiles(), QStringList());
    }

    void fileRewrittenInPlaceIsReadAgain() {
        // First another request's answer of the same size, then ours in the same file.
        const QString path = outputFile(QStringLiteral("answer.xml"));
        QVERIFY(
            writeFile(path, responseDocument(QStringLiteral("18090434"), QStringLiteral("000003|08000|||"))));
        exchange_->setRescanInterval(10ms);
        whenWaiting(
            [&] {
                QVERIFY(writeFile(path, responseDocument(kIdentificador, QStringLiteral("000003|08000|||"))));
            },
            20);
        QCOMPARE(exchange_->call(MfeFunction::ConsultarSAT, 3, {}), QByteArray("000003|08000|||"));
        QCOMPARE(outputFiles(), QStringList());
    }

    void missingInputFolderAnswersAtOnce() {
        QVERIFY(QDir(input()).removeRecursively());
        QVERIFY(writeFile(outputFile(QStringLiteral("r.xml")),
                          responseDocument(kIdentificador, QStringLiteral("x|"))));
        // A timer can only fire if the call waits; it would then also end that wait.
        bool waited = false;
        whenWaiting([&] {
            waited = true;
            moveClockPastTheDeadline();
        });
        const DeviceAnswer a = exchange_->answer(MfeFunction::ConsultarSAT, 1, {});
        QCOMPARE(a.texto, ansiText("Diretórios do Integrador não estão presentes.\n\r"
                                   "Verifique se o Integrador está devidamente instalado."));
        QCOMPARE(a.falha, FalhaChamada::SemBiblioteca);
        QVERIFY(!waited);
        QCOMPARE(outputFiles(), QStringList{QStringLiteral("r.xml")});
    }

    void missingOutputFolderLooksEmpty() {
        QVERIFY(QDir(output()).removeRecursively());
        whenWaiting([&] {
            QVERIFY(QDir(root_->path()).mkpath(QStringLiteral("Output")));
            answer(QStringLiteral("000001|08000|||"));
        });
        QCOMPARE(exchange_->call(MfeFunction::ConsultarSAT, 1, {}), QByteArray("000001|08000|||"));
    }

    void certificateFunctionIsNotOffered() {
        const DeviceAnswer a = exchange_->answer(MfeFunction::ComunicarCertificadoICPBRASIL, 1,
                                                 {QByteArray("12345678"), QByteArray("cert")});
        QCOMPARE(a.falha, FalhaChamada::SemBiblioteca);
        const QByteArray& text = a.texto;
        QVERIFY(!text.isEmpty());
        QVERIFY(!text.contains('|'));
        QCOMPARE(QDir(input()).entryList(QDir::Files), QStringList());
    }

    // The program calls from a worker thread while its window thread goes on.
    void worksOnAWorkerThreadWithTheRealClock() {
        IntegradorExchange exchange(root_->path());
        exchange.setWaitOverride(30s);
        QByteArray answered, timedOut;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            answered = exchange.call(MfeFunction::ConsultarSAT, 77, {});
            exchange.setWaitOverride(50ms);
            timedOut = exchange.call(MfeFunction::ConsultarSAT, 78, {});
        }));
        int windowTicks = 0;
        bool answeredOnce = false;
        QTimer window;
        connect(&window, &QTimer::timeout, this, [&] {
            ++windowTicks;
            if (!answeredOnce && !pendingRequestIdentifier(input()).isEmpty()) {
                answer(QStringLiteral("000077|08000|||"));
                answeredOnce = true;
            }
        });
        window.start(2);
        QEventLoop loop;
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        QCOMPARE(answered, QByteArray("000077|08000|||"));
        QCOMPARE(timedOut, QByteArray("000078|08098|SAT em processamento. Tente novamente.||"));
        QVERIFY(windowTicks > 0);
    }
};

QTEST_GUILESS_MAIN(TestIntegradorExchange)
#include "test_integrador_exchange.moc"
