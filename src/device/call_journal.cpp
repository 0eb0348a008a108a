#include "device/call_journal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <atomic>
#include <optional>

#include "core/ansi_codec.h"
#include "core/mascara_segredos.h"
#include "core/platform.h"

// Why SQLite (through Qt SQL) and how it is used:
// - Two programs may call the device at once (the window and the command line), and a program may be
//   killed at any moment. SQLite's transactions give both for free: an append either is in the file
//   whole or not at all, and a killed writer leaves a database the next opener repairs from its log.
//   An append-only text file would need its own locking, its own recovery of a torn last line and a
//   rewrite to drop old entries.
// - Write-ahead logging (WAL): readers (the report) never block the writer and the writer never
//   blocks readers; a commit is one sequential write. synchronous=NORMAL is safe with WAL against
//   corruption; a power cut may lose the last few entries, which a journal can afford.
// - A busy timeout: when the other program holds the write lock, wait for it (an append takes
//   milliseconds) instead of failing at once.
// - One transaction per append, begun IMMEDIATE (the write lock taken first, so two writers never
//   both read and then both try to write): insert, then drop what exceeds the bound. The bound holds
//   at every commit, whoever appends.

namespace {

constexpr int kEsperaMs = 5000;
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
    " duracao_ms INTEGER NOT NULL)";

std::atomic<quint64> g_conexoes{0};

// One connection for one piece of work, opened and closed on the calling thread.
class Conexao {
public:
    explicit Conexao(const QString& path)
        : m_nome(QStringLiteral("mfe-journal-%1").arg(g_conexoes.fetch_add(1))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kEsperaMs));
        m_aberta = db.open();
    }
    ~Conexao() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    bool aberta() const { return m_aberta; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_nome, false); }
    bool exec(const QString& sql) const {
        QSqlQuery q(db());
        return q.exec(sql);
    }

private:
    QString m_nome;
    bool m_aberta = false;
};

// The file made the owner's alone before SQLite opens it; SQLite gives its log files the same mode.
bool preparaArquivo(const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    if (!QFileInfo::exists(path)) {
        // Another program may make it meanwhile: that one is as good.
        if (platform::writeNewFile(path, {}, true, nullptr) == platform::NewFileResult::Failed) return false;
    } else {
        // A journal left open to others by an older version or by hand becomes the owner's again.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

bool preparaBanco(const Conexao& c) {
    return c.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
           c.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) && c.exec(QString::fromLatin1(kCriaTabela));
}

QString primeiraLinha(QString texto) {
    const qsizetype fim = texto.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (fim >= 0) texto.truncate(fim);
    if (texto.size() > kMensagemMax) texto.truncate(kMensagemMax);
    return texto;
}

// An empty text is bound as an empty text, not as NULL (a null QString binds as NULL).
QString texto(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

QMutex g_pathMutex;
QString g_path;

}  // namespace

CallJournal::CallJournal(QString path, int limite) : m_path(std::move(path)), m_limite(limite) {}

bool CallJournal::append(const JournalEntry& e) const {
    if (m_path.isEmpty() || !preparaArquivo(m_path)) return false;
    const Conexao c(m_path);
    if (!c.aberta() || !preparaBanco(c)) return false;
    if (!c.exec(QStringLiteral("BEGIN IMMEDIATE"))) return false;
    QSqlQuery insere(c.db());
    insere.prepare(
        QStringLiteral("INSERT INTO chamadas (quando, modo, funcao, sessao, codigo, mensagem, duracao_ms) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    insere.addBindValue(e.quando.toUTC().toString(Qt::ISODateWithMs));
    insere.addBindValue(texto(e.modo));
    insere.addBindValue(texto(e.funcao));
    insere.addBindValue(e.sessao);
    insere.addBindValue(texto(e.codigo));
    insere.addBindValue(texto(e.mensagem));
    insere.addBindValue(e.duracaoMs);
    QSqlQuery apara(c.db());
    apara.prepare(QStringLiteral("DELETE FROM chamadas WHERE id <= (SELECT MAX(id) FROM chamadas) - ?"));
    apara.addBindValue(m_limite);
    if (!insere.exec() || !apara.exec()) {
        c.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return c.exec(QStringLiteral("COMMIT"));
}

QList<JournalEntry> CallJournal::ultimas(int n) const {
    QList<JournalEntry> out;
    if (m_path.isEmpty() || !QFileInfo::exists(m_path) || n <= 0) return out;
    const Conexao c(m_path);
    if (!c.aberta()) return out;
    QSqlQuery q(c.db());
    q.prepare(
        QStringLiteral("SELECT quando, modo, funcao, sessao, codigo, mensagem, duracao_ms FROM chamadas "
                       "ORDER BY id DESC LIMIT ?"));
    q.addBindValue(n);
    if (!q.exec()) return out;
    while (q.next()) {
        JournalEntry e;
        e.quando = QDateTime::fromString(q.value(0).toString(), Qt::ISODateWithMs);
        e.modo = q.value(1).toString();
        e.funcao = q.value(2).toString();
        e.sessao = q.value(3).toInt();
        e.codigo = q.value(4).toString();
        e.mensagem = q.value(5).toString();
        e.duracaoMs = q.value(6).toLongLong();
        out.prepend(e);
    }
    return out;
}

JournalEntry entradaDaChamada(const QString& modo, MfeFunction function, std::int32_t numeroSessao,
                              const QByteArray& resposta, std::chrono::milliseconds duracao) {
    JournalEntry e;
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

QString defaultJournalPath() {
    // Named after the package rather than the running program, so that the window and the command
    // line, whatever their file names and wherever they run from, keep one journal.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mfe-kodra/chamadas.sqlite");
}

QByteArray journaledCall(DeviceAccess& device, MfeFunction function, std::int32_t numeroSessao,
                         const QList<MfeArg>& args) {
    QElapsedTimer relogio;
    relogio.start();
    const QByteArray resposta = device.call(function, numeroSessao, args);
    const auto duracao = std::chrono::milliseconds(relogio.elapsed());
    const QString path = journalPath();
    if (!path.isEmpty())
        CallJournal(path).append(
            entradaDaChamada(device.accessMode(), function, numeroSessao, resposta, duracao));
    return resposta;
}
