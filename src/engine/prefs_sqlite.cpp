// The real preference store: one SQLite table (key primary key, type, value) in WAL mode.
// Reads come from the cache; each frame's changes are written by commit() in one transaction that
// reads the file, merges (Prefs::merged) and writes, so another copy of the game on the same file
// loses nothing. A few times a second an idle commit asks SQLite whether another connection wrote
// (PRAGMA data_version) and takes the new values in.
// The store never takes the game down: a corrupt file is moved aside, a store that cannot be
// written (locked, read-only, full) is left alone and the game runs on the values in memory,
// retrying the write about once a second (and once more, whatever the pacing, on the way out). A
// file that can be read but not written (a read-only folder) is read, so the game plays on what it
// holds. A file that cannot even be read at start (locked) is read by the first write that gets
// through, and merged with what was played meanwhile.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>

#include <stdlib.h>

#include "log.hpp"
#include "prefs.hpp"

namespace eng {

namespace {

class SqlitePrefs : public Prefs {
public:
    SqlitePrefs(std::string path, Log& log, std::function<double()> clock)
        : path_(std::move(path)), log_(log), clock_(std::move(clock)) {
        loaded_ = false;
        connect(true);
    }
    ~SqlitePrefs() override {
        flush();
        if (db_) {
            sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            close();
        }
    }

    void commit() override { write(false); }
    void flush() override { write(true); }
    bool shared() const override { return true; }

    void idle() override {
        if (db_) sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
    }

private:
    static constexpr double kRetrySeconds = 1;
    static constexpr double kLookSeconds = 0.25;   // how often an idle store looks for another copy's writes
    double now() const { return clock_(); }
    std::string error() const { return db_ ? sqlite3_errmsg(db_) : "not open"; }

    // The write of the frame's changes; `force` (on the way out) ignores the retry pacing.
    void write(bool force) {
        if (!db_) {
            if (!force && now() < retryAt_) return;
            if (!connect(false)) {
                failedWrite();
                return;
            }
        }
        if (dirty_.empty() && loaded_) {
            look(force);
            return;
        }
        if (!force && now() < retryAt_) return;
        const bool writing = !dirty_.empty();
        if (!transact()) {
            retryAt_ = now() + kRetrySeconds;
            // A connection SQLite opened read-only stays so: open again when retrying.
            if (db_ && sqlite3_db_readonly(db_, "main") == 1) close();
            if (writing) failedWrite();
            if (!failing_) {
                failing_ = true;
                log_.write("preference store " + path_ + ": cannot write (" + lastError_ +
                           "); keeping the values in memory and retrying");
            }
            return;
        }
        busyTries_ = 0;
        if (failing_) {
            failing_ = false;
            log_.write("preference store " + path_ + ": writing again");
        }
    }

    // A write that did not get through is said to the player, unless another copy of the game
    // merely held the file for a moment.
    void failedWrite() {
        if (!dirty_.empty() && (!busy_ || ++busyTries_ >= 2)) writeFailed_ = true;
    }

    // Another copy's writes, taken in: asked of SQLite at most every kLookSeconds.
    void look(bool force) {
        if (!force && now() < lookAt_) return;
        lookAt_ = now() + kLookSeconds;
        if (!needRead_ && dataVersion() == seenVersion_) return;
        if (!exec("BEGIN")) return;
        const int64_t version = dataVersion();
        PrefValues stored;
        const bool ok = readAll(stored, false) == SQLITE_OK;
        exec("COMMIT");
        if (!ok) return;
        seenVersion_ = version;
        needRead_ = false;
        settle(std::move(stored));
    }

    // One transaction: the file as it is now, merged with this copy's changes, written back.
    bool transact() {
        busy_ = false;
        if (!exec("BEGIN IMMEDIATE")) {
            fail(sqlite3_extended_errcode(db_));
            return false;
        }
        const int64_t version = dataVersion();
        PrefValues stored;
        if (!loaded_ || needRead_ || version != seenVersion_) {
            if (readAll(stored, false) != SQLITE_OK) {
                exec("ROLLBACK");
                return false;
            }
        } else {
            stored = base_;   // nobody else wrote since this copy last did
        }
        const bool late = !loaded_;
        const std::size_t played = dirty_.size();
        Merged m = merged(stored);
        for (const auto& [key, value] : m.writes) {
            if (!writeRow(key, value)) {
                exec("ROLLBACK");
                return false;
            }
        }
        if (!exec("COMMIT")) {
            fail(sqlite3_extended_errcode(db_));
            exec("ROLLBACK");
            return false;
        }
        seenVersion_ = version;
        needRead_ = false;
        settle(std::move(m.file));
        if (late)
            log_.write("preference store " + path_ + ": open now; read what it holds before writing (" +
                       std::to_string(played) + (played == 1 ? " change" : " changes") +
                       " made meanwhile merged with it)");
        return true;
    }

    int64_t dataVersion() {
        if (!version_ && sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &version_, nullptr) != SQLITE_OK) return -1;
        const int64_t v = sqlite3_step(version_) == SQLITE_ROW ? sqlite3_column_int64(version_, 0) : -1;
        sqlite3_reset(version_);   // a statement left stepped would keep its read open
        return v;
    }

    void close() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(erase_);
        sqlite3_finalize(version_);
        upsert_ = erase_ = version_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
        needRead_ = true;
    }

    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Opens the file; at start, reads it into the cache.
    bool connect(bool first) {
        int rc = SQLITE_OK;
        for (int attempt = 0; attempt < 2; ++attempt) {
            PrefValues stored;
            rc = tryOpen(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, stored);
            if (rc == SQLITE_OK) {
                take(std::move(stored), first);
                // A frame waits less for another copy's write: a write that does not get through is
                // tried again a second later.
                sqlite3_busy_timeout(db_, 50);
                return true;
            }
            close();
            if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
                if (attempt == 0 && moveAside()) continue;
            }
            break;
        }
        busy_ = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        retryAt_ = now() + kRetrySeconds;
        if (!loaded_ && rc != SQLITE_BUSY && rc != SQLITE_LOCKED && rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT) {
            std::string why = lastError_;
            PrefValues stored;
            if (readOnly(stored)) {
                take(std::move(stored), true);
                failing_ = true;
                log_.write("preference store " + path_ + ": cannot be written (" + why +
                           "); read what it holds, playing on with the values in memory and retrying");
                return false;
            }
            lastError_ = why;
        }
        if (first)
            log_.write("preference store " + path_ + ": cannot be opened (" + lastError_ +
                       "); playing on with the values in memory");
        return false;
    }

    // The values just read from the file: the game's at start; later, the next transaction
    // reads the file again itself.
    void take(PrefValues stored, bool first) {
        if (first && !loaded_) takeFirst(std::move(stored));
        else needRead_ = true;
    }

    // Reads a file that cannot be opened for writing: as it is when SQLite can, else from a
    // private copy (a WAL file in a read-only folder, whose index cannot be made beside it).
    bool readOnly(PrefValues& stored) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path_, ec)) return false;
        std::string uri = "file:" + uriPath(path_) + "?mode=ro";
        int rc = tryOpen(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, stored);
        close();
        if (rc == SQLITE_OK) return true;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return false;
        namespace fs = std::filesystem;
        fs::path tmp = fs::temp_directory_path(ec);
        if (ec) return false;
        std::string name = (tmp / "biblegames-read-XXXXXX").string();
        if (!::mkdtemp(name.data())) return false;   // a folder of our own
        fs::path dir = name;
        bool ok = copyOver(path_, dir / "s.sqlite");
        if (ok && fs::exists(path_ + "-wal", ec)) ok = copyOver(path_ + "-wal", dir / "s.sqlite-wal");
        if (ok) {
            stored.clear();
            ok = tryOpen((dir / "s.sqlite").string(), SQLITE_OPEN_READWRITE, stored) == SQLITE_OK;
            close();
        }
        fs::remove_all(dir, ec);
        return ok;
    }

    static bool copyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code ec;
        return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec) && !ec;
    }

    // A path as an SQLite file: URI ('?' and '#' and '%' escaped).
    static std::string uriPath(const std::string& p) {
        std::string out;
        for (char c : p) {
            if (c == '?' || c == '#' || c == '%') {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
                out += buf;
            } else {
                out += c;
            }
        }
        return out;
    }

    int tryOpen(const std::string& name, int flags, PrefValues& stored) {
        std::error_code ec;
        const bool fresh = !std::filesystem::exists(name, ec) || std::filesystem::file_size(name, ec) == 0;
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        // Another copy of the game may be opening or writing the file at this moment: wait for it
        // a little (a file held for longer is played from memory and read when it frees up).
        sqlite3_busy_timeout(db_, 250);
        const bool writable = (flags & SQLITE_OPEN_READONLY) == 0;
        if (writable) {
            // A new file holds nothing to lose: it is made, up to its empty table, without waiting
            // for the disk (the first start of a game is not held up by it; a crash meanwhile
            // leaves a damaged file, which is moved aside).
            if (fresh) exec("PRAGMA synchronous=OFF");
            exec("PRAGMA journal_mode=WAL");  // a read-only or locked file keeps its mode
            if (!fresh) exec("PRAGMA synchronous=NORMAL");
            exec("PRAGMA wal_autocheckpoint=0");  // checkpoints run off the frame path (idle())
        }
        // Integrity first: a file that is not a database fails here.
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st);
        std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(st, 0)
                                  ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        int code = sqlite3_errcode(db_);
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return fail(code == SQLITE_OK ? rc : code);
        if (verdict != "ok") { lastError_ = "integrity check: " + verdict; return SQLITE_CORRUPT; }
        if (!writable) return readAll(stored, true);
        if (!exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"))
            return fail(sqlite3_errcode(db_));
        if (fresh) exec("PRAGMA synchronous=NORMAL");
        if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                               &upsert_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK)
            return fail(sqlite3_errcode(db_));
        return readAll(stored, false);
    }

    int fail(int rc) {
        lastError_ = db_ ? reason() : sqlite3_errstr(rc);
        busy_ = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        return rc;
    }

    // Why the last call failed, in words a player's log can be read by. A full disk says so: SQLite
    // says "full" for a disk with no room left, and a write error for a write the system refused
    // (a quota or a file-size limit reached: with a file this small, room is what is missing).
    std::string reason() const {
        const int code = sqlite3_extended_errcode(db_);
        if ((code & 0xff) == SQLITE_FULL || code == SQLITE_IOERR_WRITE) return "disco cheio";
        // Making the journal's index files on a full disk fails as an I/O error of another kind.
        if ((code & 0xff) == SQLITE_IOERR) {
            std::error_code ec;
            auto room = std::filesystem::space(std::filesystem::absolute(path_, ec).parent_path(), ec);
            if (!ec && room.available < 64 * 1024) return "disco cheio";
        }
        return sqlite3_errmsg(db_);
    }

    // Every readable row into `stored`. A read-only file without the table holds nothing.
    int readAll(PrefValues& stored, bool mayLackTable) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
            if (mayLackTable && std::string(sqlite3_errmsg(db_)).find("no such table") != std::string::npos)
                return SQLITE_OK;
            return fail(sqlite3_errcode(db_));
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto txt = [&](int c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            std::string key = txt(0), type = txt(1);
            int vt = sqlite3_column_type(st, 2);
            if (type == "int" && vt == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                if (v >= INT32_MIN && v <= INT32_MAX) { stored[key] = int32_t(v); continue; }
            } else if (type == "float" && (vt == SQLITE_FLOAT || vt == SQLITE_INTEGER)) {
                stored[key] = float(sqlite3_column_double(st, 2));
                continue;
            } else if (type == "string" && vt == SQLITE_TEXT) {
                std::string text = txt(2);
                if (cleanText(text))
                    log_.once("badtext:" + key, "preference store " + path_ + ": key \"" + key +
                                                    "\" holds text that is not UTF-8; its damaged bytes read as U+FFFD");
                stored[key] = std::move(text);
                continue;
            }
            log_.once("badpref:" + key, "preference store " + path_ + ": key \"" + key + "\" holds a value of type " +
                                            type + " that cannot be read; it reads as missing");
        }
        int code = sqlite3_errcode(db_);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : fail(code);
    }

    bool moveAside() {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        // A name no damaged file has yet (their -wal and -shm files included), so none is lost.
        std::string aside = path_ + ".corrupt-" + stamp;
        auto taken = [](const std::string& name) {
            std::error_code e;
            return std::filesystem::exists(name, e) || std::filesystem::exists(name + "-wal", e) ||
                   std::filesystem::exists(name + "-shm", e);
        };
        for (int n = 2; taken(aside); ++n) aside = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
        std::error_code ec;
        std::filesystem::rename(path_, aside, ec);
        if (ec) {
            log_.write("preference store " + path_ + " is damaged (" + lastError_ + ") and cannot be moved aside (" +
                       ec.message() + "); playing on with the values in memory");
            return false;
        }
        for (const char* ext : {"-wal", "-shm"}) {
            std::error_code ignore;
            std::filesystem::rename(path_ + ext, aside + ext, ignore);
        }
        log_.write("preference store " + path_ + " was damaged (" + lastError_ + "); moved it to " + aside +
                   " and started a fresh store");
        return true;
    }

    bool writeRow(const std::string& key, const PrefChange& value) {
        sqlite3_stmt* st = value ? upsert_ : erase_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (auto* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int64(st, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_text(st, 2, "float", -1, SQLITE_STATIC);
                sqlite3_bind_double(st, 3, double(*f));
            } else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(st, 2, "string", -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 3, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            fail(sqlite3_extended_errcode(db_));
            sqlite3_reset(st);
            return false;
        }
        return true;
    }

    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* version_ = nullptr;
    std::string lastError_;
    std::function<double()> clock_;
    double retryAt_ = 0;
    double lookAt_ = 0;
    int64_t seenVersion_ = -1;   // PRAGMA data_version when this copy last read or wrote the file
    bool needRead_ = true;       // the connection is new: what the file holds is not known yet
    bool failing_ = false;
    bool busy_ = false;          // the last failure was another program holding the file
    int busyTries_ = 0;
};

}  // namespace

std::unique_ptr<Prefs> openSqlitePrefs(const std::string& path, Log& log, std::function<double()> clock) {
    if (!clock) {
        clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
    return std::make_unique<SqlitePrefs>(path, log, std::move(clock));
}

}  // namespace eng
