// The journal of device calls: what an entry holds, its bound, its file's mode, its safety with two
// writers at once and with a writer killed in the middle of an append, and the calls it never
// hurts: a link or special file under its names, another program holding its lock.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "core/mascara_segredos.h"
#include "device/call_journal.h"
#include "device/integrador_exchange.h"
#include "support/file_modes.h"
#include "support/recording_device.h"
#include "support/special_files.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

JournalEntry entrada(int sessao) {
    return entradaDaChamada(QStringLiteral("INTEGRADOR"), MfeFunction::ConsultarSAT, sessao,
                            "000001|08000|MFE em operação|||", std::chrono::milliseconds(5));
}

QList<int> sessoes(const QList<JournalEntry>& entradas) {
    QList<int> out;
    for (const JournalEntry& e : entradas) out << e.sessao;
    return out;
}

// Reads the database with a connection of its own: the integrity check's verdict and the row count.
struct Exame {
    QString integridade;
    int linhas = -1;
};
Exame examina(const QString& path) {
    Exame out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        auto primeira = [db](const char* sql, auto&& le) {
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) le(q);
            sqlite3_finalize(q);
        };
        primeira("PRAGMA integrity_check", [&out](sqlite3_stmt* q) {
            out.integridade = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        });
        primeira("SELECT COUNT(*) FROM chamadas",
                 [&out](sqlite3_stmt* q) { out.linhas = sqlite3_column_int(q, 0); });
    }
    sqlite3_close(db);
    return out;
}

QByteArray todosOsBytes(const QString& path) {
    QByteArray out;
    for (const QString& p : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        QFile f(p);
        if (f.open(QIODevice::ReadOnly)) out += f.readAll();
    }
    return out;
}

// What stands under a name, not following a link: 'l' link, 'f' regular file, 'c' character
// device, 'p' pipe, '-' nothing or anything else.
char tipo(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return '-';
    if (S_ISLNK(st.st_mode)) return 'l';
    if (S_ISREG(st.st_mode)) return 'f';
    if (S_ISCHR(st.st_mode)) return 'c';
    if (S_ISFIFO(st.st_mode)) return 'p';
#else
    Q_UNUSED(path);
#endif
    return '-';
}

// The lines the journal tells for the calls whose entries it dropped.
struct Avisos {
    QStringList linhas;
    Avisos() {
        setJournalFailureReport([this](const QString& linha) { linhas << linha; });
    }
    ~Avisos() { setJournalFailureReport({}); }
    Avisos(const Avisos&) = delete;
    Avisos& operator=(const Avisos&) = delete;
};

constexpr char kAvisoDiario[] = "Chamada não registrada no diário de chamadas: ";

}  // namespace

class TestCallJournal : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup() {
        setJournalPath({});
        setJournalFailureReport({});
    }

    void entradaDeUmaResposta_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("código e mensagem")
            << QByteArray("123456|10000|Resposta com Sucesso|0000||x|y") << "10000"
            << "Resposta com Sucesso";
        QTest::newRow("mensagem em UTF-8 lida como o aparelho escreve")
            << QByteArray("123456|08000|MFE em opera\xc3\xa7\xc3\xa3o||") << "08000"
            << "MFE em operação";
        QTest::newRow("sem mensagem") << QByteArray("123456|08000") << "08000"
                                      << "";
        QTest::newRow("texto da biblioteca, sem código")
            << QByteArray("Fun\xe7\xe3o n\xe3o encontrada: ExtrairLogs") << ""
            << "Função não encontrada: ExtrairLogs";
        QTest::newRow("só a primeira linha") << QByteArray("123456|15000|linha um\r\nlinha dois|") << "15000"
                                             << "linha um";
        QTest::newRow("item 1 que não é código") << QByteArray("abc|def|ghi") << ""
                                                 << "abc|def|ghi";
        QTest::newRow("mensagem longa cortada")
            << QByteArray("1|08000|") + QByteArray(300, 'm') << "08000" << QString(200, QLatin1Char('m'));
    }
    void entradaDeUmaResposta() {
        QFETCH(QByteArray, resposta);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        const JournalEntry e = entradaDaChamada(QStringLiteral("DLL"), MfeFunction::ExtrairLogs, 42, resposta,
                                                std::chrono::milliseconds(7));
        QCOMPARE(e.codigo, codigo);
        QCOMPARE(e.mensagem, mensagem);
        QCOMPARE(e.funcao, QStringLiteral("ExtrairLogs"));
        QCOMPARE(e.modo, QStringLiteral("DLL"));
        QCOMPARE(e.sessao, 42);
        QCOMPARE(e.duracaoMs, 7);
    }

    // The message is kept on disk: a password the device sends and the code typed for this run are
    // masked, whole even where the message is cut.
    void mensagemMascarada() {
        mascara::conhece(QStringLiteral("C0D1G0S3CR3T"));
        const auto cleanup = qScopeGuard([] { mascara::esqueceConhecidos(); });
        const auto entrada = [](const QByteArray& resposta) {
            return entradaDaChamada(QStringLiteral("DLL"), MfeFunction::ExtrairLogs, 42, resposta,
                                    std::chrono::milliseconds(7));
        };
        QCOMPARE(entrada("1|15000|erro: senha=S3CR3T psk: S3CR3T|").mensagem,
                 QStringLiteral("erro: senha=•••• psk: ••••"));
        QCOMPARE(entrada("1|09001|Codigo C0D1G0S3CR3T invalido|").mensagem,
                 QStringLiteral("Codigo •••• invalido"));
        QCOMPARE(entrada("Falha: <e senha=\\\"S3CR3T\\\"/>").mensagem,
                 QStringLiteral("Falha: <e senha=\\\"••••\\\"/>"));
        const JournalEntry cortada = entrada("1|09001|" + QByteArray(195, 'm') + "C0D1G0S3CR3T|");
        QVERIFY2(!cortada.mensagem.contains(QLatin1String("C0D1")), qPrintable(cortada.mensagem));
    }

    // The oldest entries go once the bound is reached; the newest are read back in order.
    void limite() {
        const QString path = m_dir.filePath(QStringLiteral("limite.sqlite"));
        const CallJournal journal(path, 10);
        for (int i = 1; i <= 25; ++i) QVERIFY(journal.append(entrada(i)));
        QCOMPARE(sessoes(journal.ultimas(100)), (QList<int>{16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
        QCOMPARE(sessoes(journal.ultimas(3)), (QList<int>{23, 24, 25}));
        QCOMPARE(examina(path).linhas, 10);
        const JournalEntry lida = journal.ultimas(1).first();
        QCOMPARE(lida.funcao, QStringLiteral("ConsultarSAT"));
        QCOMPARE(lida.modo, QStringLiteral("INTEGRADOR"));
        QCOMPARE(lida.codigo, QStringLiteral("08000"));
        QCOMPARE(lida.mensagem, QStringLiteral("MFE em operação"));
        QCOMPARE(lida.duracaoMs, 5);
        QVERIFY(lida.quando.isValid());
    }

    void semArquivoNadaParaLer() {
        QVERIFY(CallJournal(m_dir.filePath(QStringLiteral("nenhum.sqlite"))).ultimas(50).isEmpty());
    }

    // The journal and the files SQLite keeps beside it are the owner's alone, whatever the creation
    // mask; a folder that does not exist yet is made.
    void soDoDono() {
        useTheUsualCreationMask();
        const QString path = m_dir.filePath(QStringLiteral("pasta/nova/dono.sqlite"));
        QVERIFY(CallJournal(path).append(entrada(1)));
        for (const QString& p : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
            if (!QFile::exists(p)) continue;
            QVERIFY2(!openToOthers(p), qPrintable(p));
        }
    }

    // A call made through the journaled road leaves its entry and nothing of what was sent: neither
    // the activation code nor the document appear anywhere in the journal's files.
    void chamadaSemArgumentos() {
        const QString path = m_dir.filePath(QStringLiteral("chamada.sqlite"));
        setJournalPath(path);
        RecordingDevice device;
        device.answerWithSession("06000|0000|Emitido com sucesso + conteudo notas.|||");
        const QByteArray resposta =
            journaledCall(device, MfeFunction::EnviarDadosVenda, 654321,
                          {QByteArray("C0D1G0-S3CR3T0"), QByteArray("<CFe>DOCUMENTO-S1GIL0S0</CFe>")});
        setJournalPath({});
        QVERIFY(resposta.startsWith("654321|06000"));
        const QList<JournalEntry> lidas = CallJournal(path).ultimas(5);
        QCOMPARE(lidas.size(), 1);
        QCOMPARE(lidas[0].funcao, QStringLiteral("EnviarDadosVenda"));
        QCOMPARE(lidas[0].sessao, 654321);
        QCOMPARE(lidas[0].codigo, QStringLiteral("06000"));
        QCOMPARE(lidas[0].mensagem, QStringLiteral("0000"));
        const QByteArray bytes = todosOsBytes(path);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.contains("C0D1G0-S3CR3T0"));
        QVERIFY(!bytes.contains("DOCUMENTO-S1GIL0S0"));
    }

    // An answer without a code, from a device that names no access mode, is recorded all the same.
    void semCodigoNemModo() {
        const QString path = m_dir.filePath(QStringLiteral("sem-codigo.sqlite"));
        setJournalPath(path);
        RecordingDevice device;
        device.answer("Falha ao carregar a biblioteca");
        journaledCall(device, MfeFunction::ConsultarSAT, 12, {});
        setJournalPath({});
        const QList<JournalEntry> lidas = CallJournal(path).ultimas(5);
        QCOMPARE(lidas.size(), 1);
        QCOMPARE(lidas[0].codigo, QString());
        QCOMPARE(lidas[0].modo, QString());
        QCOMPARE(lidas[0].mensagem, QStringLiteral("Falha ao carregar a biblioteca"));
    }

    // The failure kind, the program and the command travel with each entry: the access's kind (an
    // exchange that gave up waiting wrote the busy text, yet nothing answered), the process's origin.
    void falhaProgramaEComando() {
        const QString path = m_dir.filePath(QStringLiteral("origem.sqlite"));
        setJournalPath(path);
        setJournalOrigin(QStringLiteral("linha de comando"), QStringLiteral("verificar"));
        const auto limpa = qScopeGuard([] { setJournalOrigin({}); });
        RecordingDevice device;
        device.answerWithSession("10098|SAT em processamento. Tente novamente.||");
        FalhaChamada falha = FalhaChamada::Nenhuma;
        journaledCall(device, MfeFunction::ConsultarStatusOperacionalMFE, 7, {QByteArray("12345678")},
                      &falha);
        QCOMPARE(falha, FalhaChamada::Ocupado);
        device.answer("resposta sem separadores");
        journaledCall(device, MfeFunction::ConsultarSAT, 8, {}, &falha);
        QCOMPARE(falha, FalhaChamada::Ilegivel);
        device.answerWithSession("08000|MFE em operação||");
        journaledCall(device, MfeFunction::ConsultarSAT, 9, {}, &falha);
        QCOMPARE(falha, FalhaChamada::Nenhuma);
        journalUnanswered(QStringLiteral("DLL"), MfeFunction::ConsultarStatusOperacionalMFE, 10,
                          std::chrono::seconds(2), QStringLiteral("sem resposta em 2000 ms"));
        setJournalOrigin(QStringLiteral("janela"));
        const CallJournal journal(path);
        QVERIFY(journal.append(
            entradaDaChamada(QStringLiteral("INTEGRADOR"), MfeFunction::ConsultarSAT, 11,
                             DeviceAnswer{integradorBusyText(mfeFunctionInfo(MfeFunction::ConsultarSAT), 11),
                                          FalhaChamada::SemResposta},
                             std::chrono::milliseconds(34000))));
        const QList<JournalEntry> lidas = journal.ultimas(10);
        QCOMPARE(lidas.size(), 5);
        QStringList falhas, programas, comandos;
        for (const JournalEntry& e : lidas) {
            falhas << e.falha;
            programas << e.programa;
            comandos << e.comando;
        }
        QCOMPARE(falhas, (QStringList{"ocupado", "ilegivel", "", "sem_resposta", "sem_resposta"}));
        QCOMPARE(programas, (QStringList{"linha de comando", "linha de comando", "linha de comando",
                                         "linha de comando", "janela"}));
        QCOMPARE(comandos, (QStringList{"verificar", "verificar", "verificar", "verificar", ""}));
        QCOMPARE(lidas[3].codigo, QString());
        QCOMPARE(lidas[3].mensagem, QStringLiteral("sem resposta em 2000 ms"));
        QCOMPARE(lidas[3].duracaoMs, 2000);
        QCOMPARE(lidas[4].codigo, QStringLiteral("08098"));
    }

    // A journal an older version wrote (without the newer columns) is read with them empty, and
    // gains them at the next append; what it held stays.
    void journalAntigoGanhaAsColunas() {
        const QString path = m_dir.filePath(QStringLiteral("antigo.sqlite"));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(
            sqlite3_exec(db,
                         "CREATE TABLE chamadas (id INTEGER PRIMARY KEY AUTOINCREMENT, quando TEXT NOT NULL,"
                         " modo TEXT NOT NULL, funcao TEXT NOT NULL, sessao INTEGER NOT NULL,"
                         " codigo TEXT NOT NULL, mensagem TEXT NOT NULL, duracao_ms INTEGER NOT NULL);"
                         "INSERT INTO chamadas (quando, modo, funcao, sessao, codigo, mensagem, duracao_ms)"
                         " VALUES ('2026-12-01T10:00:00.000Z', 'DLL', 'ConsultarSAT', 41, '08098',"
                         " 'SAT em processamento', 34000);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        const CallJournal journal(path);
        QList<JournalEntry> lidas = journal.ultimas(5);
        QCOMPARE(lidas.size(), 1);
        QCOMPARE(lidas[0].sessao, 41);
        QCOMPARE(lidas[0].falha, QString());

        JournalEntry nova = entrada(42);
        nova.falha = QStringLiteral("sem_resposta");
        nova.programa = QStringLiteral("linha de comando");
        nova.comando = QStringLiteral("status");
        QVERIFY(journal.append(nova));
        lidas = journal.ultimas(5);
        QCOMPARE(sessoes(lidas), (QList<int>{41, 42}));
        QCOMPARE(lidas[0].programa, QString());
        QCOMPARE(lidas[1].falha, QStringLiteral("sem_resposta"));
        QCOMPARE(lidas[1].programa, QStringLiteral("linha de comando"));
        QCOMPARE(lidas[1].comando, QStringLiteral("status"));
        QCOMPARE(examina(path).integridade, QStringLiteral("ok"));
        // Appended again: the columns are there, nothing is added twice.
        QVERIFY(journal.append(entrada(43)));
        QCOMPARE(journal.ultimas(5).size(), 3);
    }

    // Successful calls and the others are bound apart: a check every minute that succeeds never
    // pushes out the last failures, and failures past their own bound go oldest first.
    void limitesSeparados() {
        const QString path = m_dir.filePath(QStringLiteral("separados.sqlite"));
        const CallJournal journal(path, 10, CallJournal::kEspera, 3);
        auto falhou = [](int sessao, const char* falha, const QByteArray& resposta) {
            JournalEntry e =
                entradaDaChamada(QStringLiteral("DLL"), MfeFunction::ConsultarStatusOperacionalMFE, sessao,
                                 resposta, std::chrono::milliseconds(5));
            e.falha = QString::fromLatin1(falha);
            return e;
        };
        QVERIFY(journal.append(falhou(1, "sem_resposta", {})));
        QVERIFY(journal.append(falhou(2, "ocupado", "1|10098|SAT em processamento||")));
        QVERIFY(journal.append(falhou(3, "", "1|10001|Codigo de ativacao invalido||")));  // a refusal
        for (int i = 100; i < 150; ++i) QVERIFY(journal.append(entrada(i)));
        QList<int> lidas = sessoes(journal.ultimas(100));
        QCOMPARE(lidas.mid(0, 3), (QList<int>{1, 2, 3}));
        QCOMPARE(lidas.size(), 13);
        QCOMPARE(lidas.last(), 149);
        QVERIFY(journal.append(falhou(4, "ilegivel", "x")));
        QVERIFY(journal.append(falhou(5, "sem_biblioteca", "x")));
        lidas = sessoes(journal.ultimas(100));
        QCOMPARE(lidas.mid(0, 3), (QList<int>{3, 140, 141}));
        QCOMPARE(lidas.mid(lidas.size() - 2), (QList<int>{4, 5}));
        QCOMPARE(examina(path).linhas, 13);
    }

    void semCaminhoNadaSeGrava() {
        setJournalPath({});
        const QStringList antes = QDir(m_dir.path()).entryList(QDir::Files);
        RecordingDevice device;
        device.answer("1|08000|ok||");
        QCOMPARE(journaledCall(device, MfeFunction::ConsultarSAT, 1, {}), QByteArray("1|08000|ok||"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), antes);
    }

    // Two programs append at once, each waiting for the other's lock as long as an append needs:
    // every append of both lands, none fails for the other's lock.
    void doisProgramasAoMesmoTempo() {
        const QString path = m_dir.filePath(QStringLiteral("dois.sqlite"));
        constexpr int kCada = 150;
        QProcess a, b;
        a.start(QStringLiteral(JOURNAL_WRITER),
                {path, QStringLiteral("10000"), QString::number(kCada), "1000"});
        b.start(QStringLiteral(JOURNAL_WRITER),
                {path, QStringLiteral("10000"), QString::number(kCada), "2000"});
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QCOMPARE(a.exitStatus(), QProcess::NormalExit);
        QCOMPARE(b.exitStatus(), QProcess::NormalExit);
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QList<int> lidas = sessoes(CallJournal(path).ultimas(10 * kCada));
        QCOMPARE(lidas.size(), 2 * kCada);
        for (int i = 0; i < kCada; ++i) {
            QVERIFY(lidas.contains(1000 + i));
            QVERIFY(lidas.contains(2000 + i));
        }
        QCOMPARE(examina(path).integridade, QStringLiteral("ok"));
    }

    // A writer killed while it appends (with the bound dropping old entries at every append) leaves a
    // database that opens, passes its integrity check, holds every append it reported and keeps its
    // bound; the next program appends to it as before.
    void programaMortoNoMeio() {
        const QString path = m_dir.filePath(QStringLiteral("morto.sqlite"));
        constexpr int kLimite = 40;
        for (int rodada = 0; rodada < 3; ++rodada) {
            QProcess w;
            w.start(QStringLiteral(JOURNAL_WRITER), {path, QString::number(kLimite), QStringLiteral("0"),
                                                     QString::number(100000 * (rodada + 1))});
            QVERIFY(w.waitForStarted());
            int relatadas = 0;
            int ultima = 0;
            while (relatadas < 60 + 17 * rodada) {
                QVERIFY(w.waitForReadyRead(60000));
                while (w.canReadLine()) {
                    const QByteArray linha = w.readLine().trimmed();
                    QVERIFY(linha.startsWith("ok "));
                    ultima = linha.mid(3).toInt();
                    ++relatadas;
                }
            }
            w.kill();
            QVERIFY(w.waitForFinished(60000));
            const Exame exame = examina(path);
            QCOMPARE(exame.integridade, QStringLiteral("ok"));
            QVERIFY(exame.linhas > 0 && exame.linhas <= kLimite);
            const QList<int> lidas = sessoes(CallJournal(path, kLimite).ultimas(kLimite));
            QVERIFY2(lidas.contains(ultima), "an append the writer reported is missing");
        }
        const CallJournal journal(path, kLimite);
        QVERIFY(journal.append(entrada(7)));
        QCOMPARE(journal.ultimas(1).first().sessao, 7);
        QCOMPARE(examina(path).integridade, QStringLiteral("ok"));
    }

    // A link or a special file under the journal's name or one of the names its database keeps beside
    // it: the call is answered, its entry is dropped and told in one line, and nothing is written or
    // changed through that name (a link's target keeps its mode and bytes; an empty one does not
    // become a database). Once the name is cleared, the next call is journaled again.
    void nomeQueNaoEArquivoComum_data() {
        QTest::addColumn<QString>("sufixo");  // which name: the journal's, or one beside it
        QTest::addColumn<QString>("forma");
        QTest::newRow("link para arquivo comum") << "" << "link";
        QTest::newRow("link para arquivo vazio") << "" << "link-vazio";
        QTest::newRow("link para nó de dispositivo") << "" << "link-dispositivo";
        QTest::newRow("nó de dispositivo") << "" << "dispositivo";
        QTest::newRow("FIFO") << "" << "fifo";
        QTest::newRow("-wal como link") << "-wal" << "link";
        QTest::newRow("-wal como link para nó de dispositivo") << "-wal" << "link-dispositivo";
        QTest::newRow("-shm como link") << "-shm" << "link";
        QTest::newRow("-journal como link") << "-journal" << "link";
    }
    void nomeQueNaoEArquivoComum() {
#ifndef Q_OS_UNIX
        QSKIP("links, device nodes and pipes are made here with POSIX calls");
#endif
        QFETCH(QString, sufixo);
        QFETCH(QString, forma);
        const bool dispositivo = forma.contains(QLatin1String("dispositivo"));
        if (dispositivo && !isRoot()) QSKIP("a device node is made by root only");
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString path = pasta.filePath(QStringLiteral("chamadas.sqlite"));
        const QString nome = path + sufixo;
        const QString alvo = pasta.filePath(QStringLiteral("alvo"));
        const QByteArray conteudo = forma == QLatin1String("link-vazio") ? QByteArray() : QByteArray("conteudo");
        if (dispositivo) {
            QVERIFY(makeDeviceNode(alvo, 0644));
        } else {
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther));
        }
        if (forma.startsWith(QLatin1String("link")))
            QVERIFY(QFile::link(alvo, nome));
        else if (forma == QLatin1String("dispositivo"))
            QVERIFY(QFile::rename(alvo, nome));
        else
            QVERIFY(makeFifo(nome));
        const char tipoAntes = tipo(nome);
        const int modoAntes = modeBits(nome);

        setJournalPath(path);
        const Avisos avisos;
        RecordingDevice device;
        device.answer("123456|08000|MFE em operação||");
        QCOMPARE(journaledCall(device, MfeFunction::ConsultarSAT, 123456, {}),
                 QByteArray("123456|08000|MFE em operação||"));

        QCOMPARE(avisos.linhas.size(), 1);
        QVERIFY2(avisos.linhas[0].startsWith(QString::fromUtf8(kAvisoDiario)), qPrintable(avisos.linhas[0]));
        QCOMPARE(tipo(nome), tipoAntes);
        QCOMPARE(modeBits(nome), modoAntes);
        if (forma.startsWith(QLatin1String("link"))) {
            QCOMPARE(tipo(alvo), dispositivo ? 'c' : 'f');
            QCOMPARE(modeBits(alvo), 0644);
            if (!dispositivo) {
                QFile f(alvo);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), conteudo);
            }
        }
        if (!sufixo.isEmpty()) QCOMPARE(tipo(path), '-');  // no journal was begun beside the odd name
        QVERIFY(CallJournal(path).ultimas(5).isEmpty());

        QVERIFY(QFile::remove(nome));
        device.answer("654321|08000|MFE em operação||");
        journaledCall(device, MfeFunction::ConsultarSAT, 654321, {});
        QCOMPARE(avisos.linhas.size(), 1);
        QCOMPARE(sessoes(CallJournal(path).ultimas(5)), QList<int>{654321});
    }

    // A journal left readable by others becomes the owner's again: the file itself, not a link's
    // target.
    void journalAbertoVoltaAoDono() {
#ifndef Q_OS_UNIX
        QSKIP("modes are POSIX");
#endif
        const QString path = m_dir.filePath(QStringLiteral("aberto.sqlite"));
        QVERIFY(CallJournal(path).append(entrada(1)));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(CallJournal(path).append(entrada(2)));
        QCOMPARE(modeBits(path), 0600);
        QCOMPARE(sessoes(CallJournal(path).ultimas(5)), (QList<int>{1, 2}));
    }

    // Another program holds the journal's write lock far longer than any call may wait: every call
    // comes back with its answer while the lock is still held, and each entry is dropped and told.
    // (Calls that each waited out a long busy wait would outlast the lock: the holder would have
    // ended and the last entries would land.)
    void outroProgramaSeguraOJournal() {
        const QString path = m_dir.filePath(QStringLiteral("travado.sqlite"));
        QVERIFY(CallJournal(path).append(entrada(1)));
        QProcess dono;
        dono.start(QStringLiteral(JOURNAL_WRITER), {path, QStringLiteral("hold"), QStringLiteral("30")});
        QVERIFY(dono.waitForReadyRead(60000));
        QCOMPARE(dono.readLine().trimmed(), QByteArray("held"));

        constexpr int kChamadas = 10;
        setJournalPath(path);
        const Avisos avisos;
        RecordingDevice device;
        for (int i = 0; i < kChamadas; ++i) {
            device.answerWithSession("08000|MFE em operação||");
            QCOMPARE(journaledCall(device, MfeFunction::ConsultarSAT, 100 + i, {}),
                     QByteArray("000") + QByteArray::number(100 + i) + "|08000|MFE em operação||");
        }
        setJournalPath({});

        QVERIFY2(!dono.waitForFinished(0), "the lock was let go before the calls came back");
        QCOMPARE(avisos.linhas.size(), kChamadas);
        for (const QString& linha : avisos.linhas)
            QCOMPARE(linha, QString::fromUtf8(kAvisoDiario) + QStringLiteral("o diário está em uso por outro programa"));
        dono.kill();
        QVERIFY(dono.waitForFinished(60000));
        QCOMPARE(sessoes(CallJournal(path).ultimas(50)), QList<int>{1});
        QCOMPARE(examina(path).integridade, QStringLiteral("ok"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestCallJournal)
#include "test_call_journal.moc"
