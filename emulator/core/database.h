#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace mfe_emu {

struct LogLine {
    std::string when;  // AAAAMMDDhhmmss
    std::string kind;  // "info" or "erro"
    std::string text;  // UTF-8
};

// The device's memory: one SQLite file in WAL mode shared by every process that emulates the same
// device. Writers take the lock up front (BEGIN IMMEDIATE) and wait for each other, so no update
// is lost when the driver library and the Integrador service run at the same time.
class Database {
public:
    // Creates the file and its folder when missing. Throws std::runtime_error on failure.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }

    void begin();  // BEGIN IMMEDIATE
    void commit();
    void rollback();

    std::map<std::string, std::string> loadState();
    // The stored state becomes exactly values: keys missing from it are deleted.
    void saveState(const std::map<std::string, std::string>& values);

    std::optional<std::string> sessionResponse(std::int32_t session);
    // Keeps the most recent sessions only, as a device's memory does.
    void storeSession(std::int32_t session, const std::string& response);

    void appendLog(const LogLine& line);
    std::vector<LogLine> log();

    // Factory state: everything forgotten but what the caller keeps in the state afterwards.
    void wipe();

    // Moves the write-ahead log into the file and empties it, as far as other readers allow.
    void checkpoint();

private:
    void exec(const char* sql);
    [[noreturn]] void fail(const std::string& what);

    sqlite3* db_ = nullptr;
    std::string path_;
};

// Runs one device call as one write transaction; rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    ~Transaction() {
        if (!done_) db_.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        db_.commit();
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace mfe_emu
