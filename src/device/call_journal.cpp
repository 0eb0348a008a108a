#include "device/call_journal.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include "core/ansi_codec.h"
#include "core/mascara_segredos.h"
#include "core/platform.h"
#include "core/platform_own_file.h"

// Why SQLite and how it is used:
// - Two programs may call the device at once (the window and the command line), and a program may be
//   killed at any moment. SQLite's transactions give both for free: an append either is in the file
//   whole or not at all, and a killed writer leaves a database the next opener repairs from its log.
//   An append-only text file would need its own locking, its own recovery of a torn last line and a
//   rewrite to drop old entries.
// - Write-ahead logging (WAL): readers (the report) never block the writer and the writer never
//   blocks readers; a commit is one sequential write. synchronous=NORMAL is safe with WAL against
//   corruption; a power cut may lose the last few entries, which a journal can afford.
// - No checkpoint when a connection closes: the last one to close would otherwise copy the log into
//   the file, sync it and delete the log while it holds the file exclusively, and every other
//   program's append would wait for that. The log is copied back as it grows instead (SQLite's
//   automatic checkpoint, which blocks no writer), and stays beside the file.
// - A short busy timeout: when the other program holds the write lock, wait for it a little (an
//   append takes milliseconds) instead of failing at once, but never long: the answer waits for
//   the append, and a program that holds the journal for seconds must not hold every answer. Past
//   the wait the entry is dropped.
// - The file and the names SQLite keeps beside it (-wal, -shm, -journal) are looked at without
//   following a link before each use: anything but a regular file there (a link, a device, a pipe)
//   means no journal for this call, so nothing is ever written or changed through such a name.
//   SQLite opens its files without following a link, and is asked to refuse a link under the
//   database's own name as well (which it would otherwise resolve). The folder may be a link the
//   user made (data kept on another disk): it is the user's own folder, and followed.
// - SQLite's own interface rather than Qt SQL: these safeguards (no link under the name, no
//   checkpoint on close) are options of the connection that Qt SQL does not pass on.
// - One transaction per append, begun IMMEDIATE (the write lock taken first, so two writers never
//   both read and then both try to write): insert, then drop what exceeds the bound. The bound holds
//   at every commit, whoever appends.
// - Columns added in later versions are added to an older file by its first append, in a write
//   transaction of their own (ALTER TABLE ... ADD COLUMN with a default is cheap in SQLite: the rows
//   are not rewritten); a reader of an older file reads them as empty.

namespace {

constexpr int kMensagemMax = 200;

const char* const kCriaTabela =
    "CREATE TABLE IF NOT EXISTS chamadas ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " quando TEXT NOT NULL,"
    " modo TEXT NOT NULL,"
    " funcao TEXT NOT NULL,"
    " sessao INTEGER NOT NULL,"
    " codigo TEXT NOT NULL,"
    " mensagem TEXT NOT NULL,"
    " duracao_ms INTEGER NOT NULL,"
    " falha TEXT NOT NULL DEFAULT '',"
    " programa TEXT NOT NULL DEFAULT '',"
    " comando TEXT NOT NULL DEFAULT '')";

// The columns later versions added, in their order.
const char* const kColunasNovas[] = {"falha", "programa", "comando"};

// A successful call: no failure kind and a result code ending in 000.
#define MFE_SUCESSO "(falha = '' AND codigo LIKE '__000')"

void diz(QString* motivo, const QString& texto) {
    if (motivo) *motivo = texto;
}

// One connection for one piece of work, opened and closed on the calling thread. The file must
// exist: the connection never creates it.
class Conexao {
public:
    Conexao(const QString& path, std::chrono::milliseconds espera) {
        // SQLite takes file names in UTF-8 on every system.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            m_erro = motivo();
            return;
        }
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, int(espera.count()));
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        m_aberta = true;
    }
    ~Conexao() { sqlite3_close(m_db); }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    bool aberta() const { return m_aberta; }
    const QString& erro() const { return m_erro; }
    sqlite3* db() const { return m_db; }
    bool exec(const char* sql, QString* motivoFalha = nullptr) const {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        diz(motivoFalha, motivo());
        return false;
    }
    // The words for the last error: another program's lock, a full disk, a file that may not grow,
    // a file that is no journal; SQLite's own words for the rest.
    QString motivo() const {
        if (!m_db) return QStringLiteral("sem memória");
        switch (sqlite3_errcode(m_db) & 0xff) {  // the primary code of an extended one
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return QStringLiteral("o diário está em uso por outro programa");
            case SQLITE_FULL:
                return QStringLiteral("disco cheio");
            case SQLITE_IOERR:
                return QStringLiteral("erro de gravação (disco cheio ou limite de tamanho de arquivo?)");
            case SQLITE_READONLY:
            case SQLITE_PERM:
            case SQLITE_AUTH:
                return QStringLiteral("sem permissão para gravar");
            case SQLITE_CANTOPEN:
                return QStringLiteral("o arquivo não pôde ser aberto");
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                return QStringLiteral("o arquivo não é um diário válido");
            default:
                return QStringLiteral("erro do SQLite: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        }
    }

private:
    sqlite3* m_db = nullptr;
    bool m_aberta = false;
    QString m_erro;
};

// A prepared statement, finalized when it goes.
class Comando {
public:
    Comando(const Conexao& c, const char* sql) { sqlite3_prepare_v2(c.db(), sql, -1, &m_stmt, nullptr); }
    ~Comando() { sqlite3_finalize(m_stmt); }
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    bool preparado() const { return m_stmt != nullptr; }
    void liga(int n, const QString& texto) {
        const QByteArray utf8 = texto.toUtf8();
        sqlite3_bind_text(m_stmt, n, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void liga(int n, qint64 numero) { sqlite3_bind_int64(m_stmt, n, numero); }
    // One step: true while it gives a row.
    bool linha() { return sqlite3_step(m_stmt) == SQLITE_ROW; }
    // Run to the end: true when it went through.
    bool executa() {
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        }
        return rc == SQLITE_DONE;
    }
    QString texto(int coluna) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, coluna));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, coluna));
    }
    qint64 numero(int coluna) const { return sqlite3_column_int64(m_stmt, coluna); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

const QStringList& companheiros() {
    static const QStringList k{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return k;
}

QString naoComum(const QString& path) {
    return QStringLiteral("%1 é um link ou não é um arquivo comum").arg(QDir::toNativeSeparators(path));
}

// The names SQLite keeps beside the journal hold regular files or nothing: false (and why) when
// one holds a link or anything else.
bool companheirosComuns(const QString& path, QString* motivo) {
    for (const QString& sufixo : companheiros()) {
        if (platform::ownFileState(path + sufixo) == platform::OwnFileState::Refused) {
            diz(motivo, naoComum(path + sufixo));
            return false;
        }
    }
    return true;
}

// The journal itself is a regular file.
bool arquivoComum(const QString& path, QString* motivo) {
    if (platform::ownFileState(path) == platform::OwnFileState::Regular) return true;
    diz(motivo, naoComum(path));
    return false;
}

// The journal is a regular file, and so is whatever stands beside it.
bool nomesComuns(const QString& path, QString* motivo) {
    return arquivoComum(path, motivo) && companheirosComuns(path, motivo);
}

// The file made the owner's alone before SQLite opens it; SQLite gives its log files the same mode.
bool preparaArquivo(const QString& path, QString* motivo) {
    const QString pasta = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(pasta)) {
        diz(motivo, QStringLiteral("a pasta %1 não pôde ser criada").arg(QDir::toNativeSeparators(pasta)));
        return false;
    }
    if (!companheirosComuns(path, motivo)) return false;
    if (platform::ownFileState(path) == platform::OwnFileState::Missing) {
        // Created exclusively, never through a link; another program may make it meanwhile, and
        // that one is as good.
        QString erro;
        if (platform::writeNewFile(path, {}, true, &erro) == platform::NewFileResult::Failed) {
            diz(motivo, erro);
            return false;
        }
    }
    if (!arquivoComum(path, motivo)) return false;
    // A journal left open to others by an older version or by hand becomes the owner's again: the
    // file itself, never what a link points to.
    platform::keepOwnerOnly(path);
    return true;
}

bool preparaBanco(const Conexao& c, QString* motivo) {
    return c.exec("PRAGMA journal_mode=WAL", motivo) && c.exec("PRAGMA synchronous=NORMAL", motivo) &&
           c.exec(kCriaTabela, motivo);
}

QSet<QString> colunas(const Conexao& c) {
    QSet<QString> out;
    Comando q(c, "PRAGMA table_info(chamadas)");
    while (q.preparado() && q.linha()) out.insert(q.texto(1));
    return out;
}

// The columns an older journal lacks, added under the write lock (another program may add them
// meanwhile: they are looked for again once the lock is held).
bool acrescentaColunas(const Conexao& c, QString* motivo) {
    const auto faltam = [&c] {
        const QSet<QString> tem = colunas(c);
        QStringList out;
        for (const char* nome : kColunasNovas)
            if (!tem.contains(QLatin1String(nome))) out << QLatin1String(nome);
        return out;
    };
    if (faltam().isEmpty()) return true;
    if (!c.exec("BEGIN IMMEDIATE", motivo)) return false;
    for (const QString& nome : faltam()) {
        const QByteArray sql =
            "ALTER TABLE chamadas ADD COLUMN " + nome.toLatin1() + " TEXT NOT NULL DEFAULT ''";
        if (!c.exec(sql.constData(), motivo)) {
            c.exec("ROLLBACK");
            return false;
        }
    }
    return c.exec("COMMIT", motivo);
}

QString primeiraLinha(QString texto) {
    const qsizetype fim = texto.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (fim >= 0) texto.truncate(fim);
    if (texto.size() > kMensagemMax) texto.truncate(kMensagemMax);
    return texto;
}

QMutex g_pathMutex;
QString g_path;
QString g_programa;
QString g_comando;
std::function<void(const QString&)> g_report;

}  // namespace

CallJournal::CallJournal(QString path, int limite, std::chrono::milliseconds espera, int limiteFalhas)
    : m_path(std::move(path)), m_limite(limite), m_espera(espera), m_limiteFalhas(limiteFalhas) {}

bool CallJournal::append(const JournalEntry& e, QString* motivo) const {
    if (m_path.isEmpty()) {
        diz(motivo, QStringLiteral("sem arquivo"));
        return false;
    }
    if (!preparaArquivo(m_path, motivo)) return false;
    const Conexao c(m_path, m_espera);
    if (!c.aberta()) {
        diz(motivo, c.erro());
        return false;
    }
    if (!preparaBanco(c, motivo) || !acrescentaColunas(c, motivo)) return false;
    // Made ready before the write lock is taken, which is then held no longer than the writes.
    Comando insere(c,
                   "INSERT INTO chamadas (quando, modo, funcao, sessao, codigo, mensagem, duracao_ms, falha, "
                   "programa, comando) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Of one class (?1: successful or not), what lies beyond the newest ?2 goes.
    const char* const kApara = "DELETE FROM chamadas WHERE " MFE_SUCESSO
                               " = ?1 AND id <= (SELECT id FROM chamadas WHERE " MFE_SUCESSO
                               " = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)";
    Comando aparaSucessos(c, kApara);
    Comando aparaOutras(c, kApara);
    if (!insere.preparado() || !aparaSucessos.preparado() || !aparaOutras.preparado()) {
        diz(motivo, c.motivo());
        return false;
    }
    insere.liga(1, e.quando.toUTC().toString(Qt::ISODateWithMs));
    insere.liga(2, e.modo);
    insere.liga(3, e.funcao);
    insere.liga(4, qint64(e.sessao));
    insere.liga(5, e.codigo);
    insere.liga(6, e.mensagem);
    insere.liga(7, e.duracaoMs);
    insere.liga(8, e.falha);
    insere.liga(9, e.programa);
    insere.liga(10, e.comando);
    aparaSucessos.liga(1, qint64(1));
    aparaSucessos.liga(2, qint64(m_limite));
    aparaOutras.liga(1, qint64(0));
    aparaOutras.liga(2, qint64(m_limiteFalhas));
    if (!c.exec("BEGIN IMMEDIATE", motivo)) return false;
    if (!insere.executa() || !aparaSucessos.executa() || !aparaOutras.executa()) {
        diz(motivo, c.motivo());
        c.exec("ROLLBACK");
        return false;
    }
    return c.exec("COMMIT", motivo);
}

QList<JournalEntry> CallJournal::ultimas(int n) const {
    QList<JournalEntry> out;
    if (m_path.isEmpty() || n <= 0 || !nomesComuns(m_path, nullptr)) return out;
    const Conexao c(m_path, m_espera);
    if (!c.aberta()) return out;
    // An older file, not yet appended to by this version, reads its missing columns as empty.
    const QSet<QString> tem = colunas(c);
    QByteArray sql = "SELECT quando, modo, funcao, sessao, codigo, mensagem, duracao_ms";
    for (const char* nome : kColunasNovas)
        sql += tem.contains(QLatin1String(nome)) ? QByteArray(", ") + nome : QByteArray(", ''");
    sql += " FROM chamadas ORDER BY id DESC LIMIT ?";
    Comando q(c, sql.constData());
    if (!q.preparado()) return out;
    q.liga(1, qint64(n));
    while (q.linha()) {
        JournalEntry e;
        e.quando = QDateTime::fromString(q.texto(0), Qt::ISODateWithMs);
        e.modo = q.texto(1);
        e.funcao = q.texto(2);
        e.sessao = int(q.numero(3));
        e.codigo = q.texto(4);
        e.mensagem = q.texto(5);
        e.duracaoMs = q.numero(6);
        e.falha = q.texto(7);
        e.programa = q.texto(8);
        e.comando = q.texto(9);
        out.prepend(e);
    }
    return out;
}

JournalEntry entradaDaChamada(const QString& modo, MfeFunction function, std::int32_t numeroSessao,
                              const QByteArray& resposta, std::chrono::milliseconds duracao) {
    return entradaDaChamada(modo, function, numeroSessao, DeviceAnswer{resposta, falhaDoTexto(resposta)},
                            duracao);
}

JournalEntry entradaDaChamada(const QString& modo, MfeFunction function, std::int32_t numeroSessao,
                              const DeviceAnswer& answer, std::chrono::milliseconds duracao) {
    const QByteArray& resposta = answer.texto;
    JournalEntry e;
    e.falha = nomeDaFalha(answer.falha);
    {
        QMutexLocker lock(&g_pathMutex);
        e.programa = g_programa;
        e.comando = g_comando;
    }
    e.quando = QDateTime::currentDateTimeUtc();
    e.modo = modo;
    e.funcao = QString::fromLatin1(mfeFunctionInfo(function).exportName);
    e.sessao = numeroSessao;
    e.duracaoMs = duracao.count();
    const QStringList campos = ansi::toUnicode(resposta).split(QLatin1Char('|'));
    static const QRegularExpression kCodigo(QStringLiteral("^\\d{5}$"));
    if (campos.size() > 1 && kCodigo.match(campos[1]).hasMatch()) {
        e.codigo = campos[1];
        e.mensagem =
            primeiraLinha(mascara::texto(campos.size() > 2 ? ansi::reReadAsUtf8(campos[2]) : QString()));
    } else {
        e.mensagem = primeiraLinha(mascara::texto(ansi::toUnicode(resposta)));
    }
    return e;
}

void setJournalPath(const QString& path) {
    QMutexLocker lock(&g_pathMutex);
    g_path = path;
}

QString journalPath() {
    QMutexLocker lock(&g_pathMutex);
    return g_path;
}

void setJournalOrigin(const QString& programa, const QString& comando) {
    QMutexLocker lock(&g_pathMutex);
    g_programa = programa;
    g_comando = comando;
}

void setJournalFailureReport(std::function<void(const QString&)> report) {
    QMutexLocker lock(&g_pathMutex);
    g_report = std::move(report);
}

QString defaultJournalPath() {
    // Named after the package rather than the running program, so that the window and the command
    // line, whatever their file names and wherever they run from, keep one journal.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mfe-kodra/chamadas.sqlite");
}

namespace {

// Into the process's journal, if it has one; an entry that cannot be written is told.
void registra(const JournalEntry& e) {
    const QString path = journalPath();
    QString motivo;
    if (path.isEmpty() || CallJournal(path).append(e, &motivo)) return;
    std::function<void(const QString&)> report;
    {
        QMutexLocker lock(&g_pathMutex);
        report = g_report;
    }
    if (report) report(QStringLiteral("Chamada não registrada no diário de chamadas: %1").arg(motivo));
}

}  // namespace

QByteArray journaledCall(DeviceAccess& device, MfeFunction function, std::int32_t numeroSessao,
                         const QList<MfeArg>& args, FalhaChamada* falha) {
    QElapsedTimer relogio;
    relogio.start();
    const DeviceAnswer resposta = device.answer(function, numeroSessao, args);
    if (falha) *falha = resposta.falha;
    const auto duracao = std::chrono::milliseconds(relogio.elapsed());
    registra(entradaDaChamada(device.accessMode(), function, numeroSessao, resposta, duracao));
    return resposta.texto;
}

void journalUnanswered(const QString& modo, MfeFunction function, std::int32_t numeroSessao,
                       std::chrono::milliseconds esperou, const QString& mensagem) {
    JournalEntry e =
        entradaDaChamada(modo, function, numeroSessao, DeviceAnswer{{}, FalhaChamada::SemResposta}, esperou);
    e.mensagem = primeiraLinha(mascara::texto(mensagem));
    registra(e);
}
