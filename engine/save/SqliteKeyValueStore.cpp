#include "engine/save/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Bump only together with a migration: Open sets aside any file whose version differs.
constexpr int kLayoutVersion = 1;

// Exactly one of the two value columns is set; which one is the value's kind.
constexpr const char* kCreateTable =
    "CREATE TABLE saved_value ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID;";

struct Column {
    const char* name;
    const char* type;
};
constexpr Column kColumns[] = {{"key", "TEXT"}, {"int_value", "INTEGER"}, {"text_value", "TEXT"}};

constexpr const char* kMemoryPath = ":memory:";

// Companions SQLite keeps beside a database; a damaged file's must go with it, or SQLite would
// replay a stale log into the fresh file.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// The file holds something, but not saved values we can read.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// string_view::data() may be null for an empty view, and SQLite binds a null pointer as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Reads the (int_value, text_value) pair starting at `column`. Only an edited file holds anything
// else (a real number, a blob, an integer beyond 32 bits); such a row is not a value of ours and
// reads as missing.
std::optional<StoredValue> DecodeValue(sqlite3_stmt* statement, int column) {
    StoredValue value;
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
        sqlite3_int64 number = sqlite3_column_int64(statement, column);
        if (number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        value.intValue = static_cast<int32_t>(number);
        return value;
    }
    if (sqlite3_column_type(statement, column + 1) == SQLITE_TEXT) {
        value.kind = StoredKind::String;
        value.stringValue = ColumnText(statement, column + 1);
        return value;
    }
    return std::nullopt;
}

// A prepared statement that is reset (and its bindings cleared) when the use ends, so the next
// caller finds it ready and no bound key outlives the call that bound it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

enum class OpenFailure { None, Damaged, Unavailable };

// One open database and its prepared statements. Not locked: the store's mutex guards it, as
// SQLite is opened without locking of its own.
struct Connection {
    std::string path;
    bool persistent = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* writeInt = nullptr;
    sqlite3_stmt* writeText = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* all = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* statement : {select, writeInt, writeText, remove, all}) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
    }

    bool ready() const { return db != nullptr && select != nullptr; }
    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    void LogFailure(std::string_view what, std::string_view key) const {
        Log::Error("Saved values " + path + ": " + std::string(what) + " \"" + std::string(key) +
                   "\" failed: " + lastError());
    }

    // The value under `key`, if there is one.
    std::optional<StoredValue> Find(std::string_view key) const {
        if (!ready()) return std::nullopt;
        StatementUse use(select);
        BindText(use.get(), 1, key);
        int rc = sqlite3_step(use.get());
        if (rc == SQLITE_ROW) return DecodeValue(use.get(), 0);
        if (rc != SQLITE_DONE) LogFailure("reading", key);
        return std::nullopt;
    }

    // Runs a write statement whose parameters are bound; one autocommit transaction.
    void Commit(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
        if (sqlite3_step(statement) != SQLITE_DONE) LogFailure(what, key);
    }
};

struct OpenProblem {
    OpenFailure failure = OpenFailure::None;
    std::string error;  // What was wrong, for the log line; empty when nothing was.
};

struct OpenAttempt {
    std::unique_ptr<Connection> connection;  // Null when the attempt failed.
    OpenProblem problem;
};

// Runs a statement without parameters and hands every row to `row`. Returns the SQLite code of
// the first failure, or SQLITE_OK.
template <typename RowFn>
int Query(sqlite3* db, const char* sql, RowFn&& row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        row(statement);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

OpenFailure FailureOf(int rc) {
    return IsDamage(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable;
}

std::string LayoutSql() {
    return kCreateTable + std::string("PRAGMA user_version = ") + std::to_string(kLayoutVersion);
}

// Makes a new saved-values file at `path`, which does not exist. The file is made whole under a
// name of its own and then linked into place, so that nobody (another copy of the game starting
// at the same moment included) ever finds the file existing but still empty: an empty file is
// always damage, never a first start in progress.
OpenProblem CreateFresh(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    static std::atomic<unsigned> madeCount{0};
    const std::string made =
        path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++madeCount);
    fs::remove(made, ec);
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(made.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Nobody sees the file before it is linked into place and nothing is saved in it yet, so
    // it is made without a journal and without a sync per step (a crash leaves only the stray
    // file under its own name): one transaction, then one sync of the whole file below.
    if (rc == SQLITE_OK) rc = Execute(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
    if (rc == SQLITE_OK) {
        rc = Execute(db, ("BEGIN; " + LayoutSql() + "; COMMIT").c_str());
    }
    // Born in write-ahead mode, so that no copy opening it has to change the journal, which
    // needs the file to itself and can fail against another copy's reads.
    if (rc == SQLITE_OK) rc = Execute(db, "PRAGMA journal_mode = WAL");
    OpenProblem problem;
    if (rc != SQLITE_OK) {
        problem = {OpenFailure::Unavailable,
                   "cannot be created: " + std::string(db ? sqlite3_errmsg(db) : "out of memory")};
    }
    sqlite3_close(db);
    // On the disk before anyone can open it: a power cut never leaves a half-made file under
    // the real name.
    if (rc == SQLITE_OK) {
        const int fd = ::open(made.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fdatasync(fd) != 0) {
            problem = {OpenFailure::Unavailable,
                       "cannot be created: " + std::string(strerror(errno))};
            rc = SQLITE_IOERR;
        }
        if (fd >= 0) ::close(fd);
    }
    if (rc == SQLITE_OK && ::link(made.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        // A file system without hard links: a rename, which only loses to a racing first start
        // by replacing its equally empty file.
        if (!fs::exists(path, ec)) fs::rename(made, path, ec);
        if (ec) problem = {OpenFailure::Unavailable, "cannot be created: " + ec.message()};
    }
    fs::remove(made, ec);
    return problem;
}

// Creates the layout in a database without any (the in-memory fallback, or a file emptied of
// its tables), then checks that the file holds exactly our layout. Returns an empty error when
// it does.
OpenProblem CheckLayout(sqlite3* db) {
    auto sqliteProblem = [&](int rc) { return OpenProblem{FailureOf(rc), sqlite3_errmsg(db)}; };
    // Immediate, so that two processes opening one new file cannot both create the table.
    int rc = Execute(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return sqliteProblem(rc);
    int objects = 0;
    rc = Query(db, "SELECT count(*) FROM sqlite_master",
               [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
    if (rc == SQLITE_OK && objects == 0) {
        rc = Execute(db, LayoutSql().c_str());
    }
    if (rc == SQLITE_OK) rc = Execute(db, "COMMIT");
    if (rc != SQLITE_OK) {
        OpenProblem problem = sqliteProblem(rc);
        Execute(db, "ROLLBACK");
        return problem;
    }

    std::vector<std::pair<std::string, std::string>> columns;
    rc = Query(db, "PRAGMA table_info(saved_value)",
               [&](sqlite3_stmt* s) { columns.emplace_back(ColumnText(s, 1), ColumnText(s, 2)); });
    if (rc != SQLITE_OK) return sqliteProblem(rc);
    bool same = columns.size() == std::size(kColumns);
    for (size_t i = 0; same && i < columns.size(); ++i) {
        same = columns[i].first == kColumns[i].name && columns[i].second == kColumns[i].type;
    }
    if (!same) return {OpenFailure::Damaged, "table saved_value is missing or has other columns"};

    int version = 0;
    rc = Query(db, "PRAGMA user_version",
               [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return sqliteProblem(rc);
    if (version != kLayoutVersion) {
        return {OpenFailure::Damaged, "unknown layout version " + std::to_string(version)};
    }
    return {};
}

OpenAttempt TryOpen(const std::string& path) {
    OpenAttempt attempt;
    auto connection = std::make_unique<Connection>();
    connection->path = path;
    connection->persistent = path != kMemoryPath;
    auto fail = [&](OpenProblem problem) {
        attempt.problem = std::move(problem);
        return std::move(attempt);
    };
    auto sqliteFailure = [&](int rc, std::string error) {
        return fail({FailureOf(rc), std::move(error)});
    };

    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (connection->persistent) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (!fs::exists(status)) {
            OpenProblem created = CreateFresh(path);
            if (!created.error.empty()) return fail(std::move(created));
        } else if (fs::is_regular_file(status) && fs::file_size(path, ec) == 0 && !ec) {
            // An interrupted copy or a truncation: whatever was saved is not in it.
            return fail({OpenFailure::Damaged, "the file is empty (0 bytes)"});
        }
    } else {
        flags |= SQLITE_OPEN_CREATE;
    }
    int rc = sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr);
    if (rc != SQLITE_OK) return sqliteFailure(rc, "cannot be opened: " + connection->lastError());
    // Another running copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(connection->db, 5000);

    // Only reads until the file is known to be ours, so that a damaged file is set aside exactly
    // as it was found. SQLite reads the file lazily: this is the first look at its contents.
    std::string integrity;
    rc = Query(connection->db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) {
        if (integrity.empty()) integrity = ColumnText(s, 0);
    });
    if (rc != SQLITE_OK) return sqliteFailure(rc, connection->lastError());
    if (integrity != "ok") {
        std::replace(integrity.begin(), integrity.end(), '\n', ' ');
        return fail({OpenFailure::Damaged, "integrity check failed: " + integrity});
    }

    OpenProblem layout = CheckLayout(connection->db);
    if (!layout.error.empty()) return fail(std::move(layout));

    std::string journalMode;
    rc = Query(connection->db, "PRAGMA journal_mode = WAL",
               [&](sqlite3_stmt* s) { journalMode = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return sqliteFailure(rc, connection->lastError());
    if (connection->persistent && journalMode != "wal") {
        Log::Warning("Saved values " + path + ": write-ahead log not available, using journal " +
                     journalMode);
    }
    // With the write-ahead log, NORMAL keeps every committed write through a crash or kill of
    // the process; only a power loss could take the last ones.
    if ((rc = Execute(connection->db, "PRAGMA synchronous = NORMAL")) != SQLITE_OK) {
        return sqliteFailure(rc, connection->lastError());
    }

    struct {
        sqlite3_stmt** statement;
        const char* sql;
    } const prepared[] = {
        {&connection->select, "SELECT int_value, text_value FROM saved_value WHERE key = ?1"},
        {&connection->writeInt,
         "INSERT OR REPLACE INTO saved_value (key, int_value, text_value) VALUES (?1, ?2, NULL)"},
        {&connection->writeText,
         "INSERT OR REPLACE INTO saved_value (key, int_value, text_value) VALUES (?1, NULL, ?2)"},
        {&connection->remove, "DELETE FROM saved_value WHERE key = ?1"},
        {&connection->all, "SELECT key, int_value, text_value FROM saved_value ORDER BY key"},
    };
    for (const auto& [statement, sql] : prepared) {
        rc = sqlite3_prepare_v3(connection->db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement,
                                nullptr);
        if (rc != SQLITE_OK) return sqliteFailure(rc, connection->lastError());
    }
    attempt.connection = std::move(connection);
    return attempt;
}

// Renames a damaged file and its companions to "<path>.damaged-<N>[-wal...]", N the first
// number free for all of them. Returns the new name, or empty with `error` set.
std::string SetAside(const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto taken = [&](const std::string& name) {
        if (fs::exists(name, ec)) return true;
        for (const char* suffix : kCompanionSuffixes) {
            if (fs::exists(name + suffix, ec)) return true;
        }
        return false;
    };
    std::string aside;
    for (int n = 1; n <= 10000 && aside.empty(); ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        if (!taken(candidate)) aside = candidate;
    }
    if (aside.empty()) {
        *error = "no free name " + path + ".damaged-<N>";
        return {};
    }
    fs::rename(path, aside, ec);
    if (ec) {
        *error = "renaming it failed: " + ec.message();
        return {};
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) {
            *error = "renaming " + path + suffix + " failed: " + ec.message();
            return {};
        }
    }
    return aside;
}

}  // namespace

struct SqliteKeyValueStore::Impl {
    std::mutex mutex;
    std::unique_ptr<Connection> connection;
};

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& path) {
    auto wrap = [](OpenAttempt& attempt) {
        auto impl = std::make_unique<Impl>();
        impl->connection = std::move(attempt.connection);
        return std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(std::move(impl)));
    };
    OpenAttempt attempt = TryOpen(path);
    if (attempt.connection) return wrap(attempt);

    // Exactly one error line per open, whatever happens next.
    std::string problem;
    if (attempt.problem.failure == OpenFailure::Damaged) {
        problem = "Saved values " + path + " are damaged (" + attempt.problem.error + ")";
        std::string moveError;
        std::string aside = SetAside(path, &moveError);
        if (aside.empty()) {
            problem += " and cannot be set aside: " + moveError;
        } else {
            attempt = TryOpen(path);
            if (attempt.connection) {
                Log::Error(problem + "; moved to " + aside + ", starting with no saved values");
                return wrap(attempt);
            }
            problem += "; moved to " + aside +
                       ", but a fresh file cannot be opened either: " + attempt.problem.error;
        }
    } else {
        problem = "Saved values " + path + ": " + attempt.problem.error;
    }
    Log::Error(problem + "; saved values are kept in memory and lost when the game exits");

    attempt = TryOpen(kMemoryPath);
    if (!attempt.connection) {
        // Only when even memory is short: a store that reads defaults and logs dropped writes.
        attempt.connection = std::make_unique<Connection>();
        attempt.connection->path = kMemoryPath;
    }
    return wrap(attempt);
}

SqliteKeyValueStore::SqliteKeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    assert(impl_ && impl_->connection);
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

bool SqliteKeyValueStore::IsPersistent() const {
    return impl_->connection->persistent;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    Connection& c = *impl_->connection;
    return c.Find(key).has_value();
}

int32_t SqliteKeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    std::lock_guard lock(impl_->mutex);
    Connection& c = *impl_->connection;
    std::optional<StoredValue> value = c.Find(key);
    return value && value->kind == StoredKind::Int ? value->intValue : defaultValue;
}

void SqliteKeyValueStore::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(impl_->mutex);
    Connection& c = *impl_->connection;
    if (!c.ready()) return c.LogFailure("writing", key);
    StatementUse use(c.writeInt);
    BindText(use.get(), 1, key);
    sqlite3_bind_int64(use.get(), 2, value);
    c.Commit(use.get(), "writing", key);
}

std::string SqliteKeyValueStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    std::lock_guard lock(impl_->mutex);
    Connection& c = *impl_->connection;
    std::optional<StoredValue> value = c.Find(key);
    if (!value || value->kind != StoredKind::String) return std::string(defaultValue);
    return std::move(value->stringValue);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    Connection& c = *impl_->connection;
    if (!c.ready()) return c.LogFailure("writing", key);
    StatementUse use(c.writeText);
    BindText(use.get(), 1, key);
    BindText(use.get(), 2, value);
    c.Commit(use.get(), "writing", key);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    Connection& c = *impl_->connection;
    if (!c.ready()) return c.LogFailure("deleting", key);
    StatementUse use(c.remove);
    BindText(use.get(), 1, key);
    c.Commit(use.get(), "deleting", key);
}

void SqliteKeyValueStore::Commit(const SaveBatch& batch) {
    if (batch.empty()) return;
    std::lock_guard lock(impl_->mutex);
    Connection& c = *impl_->connection;
    const std::string& firstKey = batch.writes().front().key;
    if (!c.ready()) return c.LogFailure("writing together", firstKey);
    if (Execute(c.db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        return c.LogFailure("writing together", firstKey);
    }
    for (const SaveBatch::Write& write : batch.writes()) {
        const auto* number = std::get_if<int32_t>(&write.value);
        StatementUse use(number ? c.writeInt : c.writeText);
        BindText(use.get(), 1, write.key);
        if (number) {
            sqlite3_bind_int64(use.get(), 2, *number);
        } else {
            BindText(use.get(), 2, std::get<std::string>(write.value));
        }
        if (sqlite3_step(use.get()) != SQLITE_DONE) {
            // Nothing of the batch may stay: the values that belong with it would be missing.
            c.LogFailure("writing together", write.key);
            Execute(c.db, "ROLLBACK");
            return;
        }
    }
    if (Execute(c.db, "COMMIT") != SQLITE_OK) {
        c.LogFailure("writing together", firstKey);
        Execute(c.db, "ROLLBACK");
    }
}

std::vector<StoredValue> SqliteKeyValueStore::All() const {
    std::lock_guard lock(impl_->mutex);
    Connection& c = *impl_->connection;
    std::vector<StoredValue> values;
    if (!c.ready()) return values;
    StatementUse use(c.all);
    sqlite3_stmt* row = use.get();
    int rc;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        std::optional<StoredValue> value = DecodeValue(row, 1);
        if (!value) continue;
        value->key = ColumnText(row, 0);
        values.push_back(std::move(*value));
    }
    if (rc != SQLITE_DONE) c.LogFailure("listing", "*");
    return values;
}

}  // namespace engine
