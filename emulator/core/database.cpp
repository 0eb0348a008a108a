#include "database.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform.h"

namespace mfe_emu {

namespace {

constexpr int kKeptSessions = 200;
constexpr int kKeptLogLines = 5000;
// A real device keeps its log in a fixed memory; the oldest lines go first.
constexpr std::int64_t kKeptLogBytes = 512 * 1024;
constexpr int kBusyTimeoutMs = 15000;
// While another connection (another process: the program, the Integrador service, the tool) holds
// the write lock, the wait looks again every millisecond. SQLite's own timed wait backs off to 100 ms
// between looks, so a connection that commits and begins again at once (a run of sales) kept the lock
// for many transactions in a row while the other waited out its whole limit.
constexpr int kBusyPollMs = 1;

int waitForLock(void*, int attempts) {
    if (attempts >= kBusyTimeoutMs / kBusyPollMs) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyPollMs));
    return 1;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const std::string& value) {
        sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

    // True while rows come; throws on error.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) {
        const void* data = sqlite3_column_blob(stmt_, column);
        const int size = sqlite3_column_bytes(stmt_, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                    : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

Database::Database(const std::string& path) : path_(path) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));  // SQLite paths are UTF-8
    if (file.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // The state holds the activation code and network passwords; SQLite gives its write-ahead log
    // the database file's mode.
    if (path != ":memory:" && !path.empty()) platform::makeOwnerOnlyFile(path);
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "sem memoria";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("Nao foi possivel abrir " + path + ": " + message);
    }
    sqlite3_busy_handler(db_, waitForLock, nullptr);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // Deleted and overwritten content is zeroed instead of lingering in free space of the file.
    exec("PRAGMA secure_delete=ON");
    exec("CREATE TABLE IF NOT EXISTS estado(chave TEXT PRIMARY KEY, valor BLOB NOT NULL)");
    exec(
        "CREATE TABLE IF NOT EXISTS sessoes(numero INTEGER PRIMARY KEY, resposta BLOB NOT NULL, "
        "ordem INTEGER NOT NULL)");
    exec(
        "CREATE TABLE IF NOT EXISTS log(id INTEGER PRIMARY KEY AUTOINCREMENT, quando TEXT NOT NULL, "
        "tipo TEXT NOT NULL, texto BLOB NOT NULL)");
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "erro";
        sqlite3_free(error);
        fail(message);
    }
}

void Database::fail(const std::string& what) {
    throw std::runtime_error("SQLite (" + path_ + "): " + what);
}

void Database::begin() {
    exec("BEGIN IMMEDIATE");
}
void Database::commit() {
    exec("COMMIT");
}
void Database::rollback() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::map<std::string, std::string> Database::loadState() {
    std::map<std::string, std::string> values;
    Statement q(db_, "SELECT chave, valor FROM estado");
    while (q.step()) values[q.text(0)] = q.text(1);
    return values;
}

void Database::saveState(const std::map<std::string, std::string>& values) {
    Statement q(db_,
                "INSERT INTO estado(chave, valor) VALUES(?1, ?2) "
                "ON CONFLICT(chave) DO UPDATE SET valor = excluded.valor");
    for (const auto& [key, value] : values) {
        q.bind(1, key);
        q.bind(2, value);
        q.step();
        q.reset();
    }
    // By row id: a key written as text by some other tool would not compare equal to a blob.
    std::vector<std::int64_t> stale;
    {
        Statement keys(db_, "SELECT rowid, chave FROM estado");
        while (keys.step())
            if (values.count(keys.text(1)) == 0) stale.push_back(keys.integer(0));
    }
    Statement remove(db_, "DELETE FROM estado WHERE rowid = ?1");
    for (const std::int64_t row : stale) {
        remove.bind(1, row);
        remove.step();
        remove.reset();
    }
}

std::optional<std::string> Database::sessionResponse(std::int32_t session) {
    Statement q(db_, "SELECT resposta FROM sessoes WHERE numero = ?1");
    q.bind(1, std::int64_t(session));
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

void Database::storeSession(std::int32_t session, const std::string& response) {
    Statement q(db_,
                "INSERT OR REPLACE INTO sessoes(numero, resposta, ordem) "
                "VALUES(?1, ?2, (SELECT COALESCE(MAX(ordem), 0) + 1 FROM sessoes))");
    q.bind(1, std::int64_t(session));
    q.bind(2, response);
    q.step();
    Statement prune(db_, "DELETE FROM sessoes WHERE ordem <= (SELECT MAX(ordem) FROM sessoes) - ?1");
    prune.bind(1, std::int64_t(kKeptSessions));
    prune.step();
}

void Database::appendLog(const LogLine& line) {
    Statement q(db_, "INSERT INTO log(quando, tipo, texto) VALUES(?1, ?2, ?3)");
    q.bind(1, line.when);
    q.bind(2, line.kind);
    q.bind(3, line.text);
    q.step();
    Statement prune(db_, "DELETE FROM log WHERE id <= (SELECT MAX(id) FROM log) - ?1");
    prune.bind(1, std::int64_t(kKeptLogLines));
    prune.step();
    // Each line as ExtrairLogs writes it: date, "|SAT|", kind, "|", text and the line end.
    Statement bound(db_,
                    "DELETE FROM log WHERE id IN (SELECT id FROM (SELECT id, SUM(length(quando) + "
                    "length(tipo) + length(texto) + 7) OVER (ORDER BY id DESC) AS kept FROM log) "
                    "WHERE kept > ?1)");
    bound.bind(1, kKeptLogBytes);
    bound.step();
}

std::vector<LogLine> Database::log() {
    std::vector<LogLine> lines;
    Statement q(db_, "SELECT quando, tipo, texto FROM log ORDER BY id");
    while (q.step()) lines.push_back({q.text(0), q.text(1), q.text(2)});
    return lines;
}

void Database::checkpoint() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void Database::wipe() {
    exec("DELETE FROM estado");
    exec("DELETE FROM sessoes");
    exec("DELETE FROM log");
}

}  // namespace mfe_emu
