#include "engine/io/UserDefault.hpp"

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/StoreLocation.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <system_error>

namespace stage::io {

namespace {

// How long a statement waits for another program's lock before the store goes to memory.
constexpr int kBusyMs = 2000;

std::string directoryOf(const UserDefault::Settings& settings) {
    return settings.directory.empty() ? StoreLocation::defaultDirectory() : settings.directory;
}

StoreKeeper& keeper(const char* accessor) {
    return Engine::current(accessor).store();
}

// The value column has no declared type, so SQLite converts nothing on insert: 12 stays an integer
// and "12" stays text. read() depends on this when it compares the storage class with the type
// column. NOT NULL is spelled out because SQLite otherwise accepts NULL in a text primary key.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS user_default(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

// Extended result codes keep the primary code in their low byte. SQLITE_IOERR_WRITE is 778, that
// is 10 + 3 * 256, and masking gives 10, SQLITE_IOERR.
int primary(int rc) {
    return rc & 0xff;
}

// Only these two codes lead to the file being renamed. Others, such as a full disk or a lock,
// leave it in place to be tried again.
bool isCorruption(int rc) {
    return primary(rc) == SQLITE_CORRUPT || primary(rc) == SQLITE_NOTADB;
}

// Finalizing matters for closing too: sqlite3_close() refuses a connection that still has
// statements, so every path that closes one drops its Stmt objects first.
struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Resets a statement when a use of it ends, so no statement keeps a read transaction open.
class StmtUse {
public:
    // Borrows the statement; ownership stays with the Stmt it came from, which must outlive this
    // object.
    explicit StmtUse(sqlite3_stmt* s) : m_stmt(s) {}
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    ~StmtUse() {
        // A reset alone keeps the bound values, so the bindings are cleared separately and no old
        // key or value stays attached to the statement.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt;
};

// The inverse of typeName(), matching case and all. A NULL column is treated as an empty name and
// fails like an unknown one; `out` is then left unchanged.
bool parseType(const unsigned char* text, UserDefault::Type& out) {
    const std::string_view t = text ? reinterpret_cast<const char*>(text) : "";
    if (t == "integer") {
        out = UserDefault::Type::Integer;
    } else if (t == "boolean") {
        out = UserDefault::Type::Boolean;
    } else if (t == "text") {
        out = UserDefault::Type::Text;
    } else {
        return false;
    }
    return true;
}

std::string columnText(sqlite3_stmt* s, int col) {
    // The text is fetched before its length, because this call may convert the value and
    // sqlite3_column_bytes() must count the converted form. Using that length keeps embedded NUL
    // characters. An integer 42 comes back as "42", and NULL as an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// The key is parameter 1 in the lookup, upsert and delete statements alike. The length is passed
// because a string_view need not end in NUL, and SQLITE_TRANSIENT makes SQLite take its own copy.
void bindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// An existing row gets both its type and its value replaced, so an integer 5 overwritten with the
// text "high" leaves one row of type text, never a mix of the two.
constexpr const char* kPutSql = "INSERT INTO user_default(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM user_default WHERE key = ?1";

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void notifySaving(const UserDefault::Settings& settings, bool saving) {
    if (settings.savingListener) {
        settings.savingListener(saving);
    }
}

// The columns of our table in `db`: none when it is absent.
std::vector<std::string> tableColumns(sqlite3* db) {
    std::vector<std::string> columns;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('user_default') ORDER BY cid", -1,
                           &raw, nullptr) == SQLITE_OK) {
        Stmt stmt(raw);
        while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
            // A primary key column is marked with a star, so the store's own table reads as
            // "key*", "type", "value". connect() compares this list in order.
            columns.push_back(columnText(stmt.get(), 0) + (sqlite3_column_int(stmt.get(), 1) ? "*" : ""));
        }
    }
    return columns;
}

} // namespace

// All four belong to the connection in m_db. They have to be finalized before it closes and
// prepared again whenever it is replaced.
struct UserDefault::Statements {
    Stmt get;
    Stmt put;
    Stmt del;
    Stmt all;
};

// One write as the store replays it on another connection.
struct UserDefault::Op {
    // The strings are owned copies, because an Op outlives the views passed to the setter. With
    // `erase` set only the key counts; a boolean travels in `integer` as 0 or 1.
    std::string key;
    bool erase = false;
    Type type = Type::Text;
    std::int64_t integer = 0;
    std::string text;

    // Prepares its own statement instead of using m_stmts, since tryResume() replays onto a file
    // connection that is not yet m_db. A completed step is reported as SQLITE_OK, so callers test
    // for one success code.
    int applyTo(sqlite3* db) const {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, erase ? kDeleteSql : kPutSql, -1, &raw, nullptr);
        Stmt stmt(raw);
        if (rc != SQLITE_OK) {
            return rc;
        }
        bindKey(stmt.get(), key);
        if (!erase) {
            sqlite3_bind_text(stmt.get(), 2, typeName(type), -1, SQLITE_STATIC);
            if (type == Type::Text) {
                sqlite3_bind_text(stmt.get(), 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(stmt.get(), 3, integer);
            }
        }
        rc = sqlite3_step(stmt.get());
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
};

// One stored value as read: its declared type and its value in the matching form.
struct UserDefault::RawValue {
    // `valid` stays false when the type name is unknown or the value's storage class does not fit
    // it. The row still counts as present, which is what hasKey() reports.
    Type type = Type::Text;
    bool valid = false;
    std::int64_t integer = 0;
    std::string text;
};

// These names are what the type column holds on disk. A changed name would make parseType() reject
// the rows already stored under the old one.
const char* UserDefault::typeName(Type type) {
    switch (type) {
    case Type::Integer:
        return "integer";
    case Type::Boolean:
        return "boolean";
    case Type::Text:
        return "text";
    }
    return "text";
}

UserDefault& UserDefault::getInstance() {
    return keeper("UserDefault::getInstance").open();
}

void UserDefault::purge() {
    keeper("UserDefault::purge").close();
}

void UserDefault::suspend() {
    StoreKeeper& k = keeper("UserDefault::suspend");
    UserDefault* store = k.openStore();
    if (!store) {
        return;
    }
    store->m_lastTry = {};
    store->tryResume();
    // Closing drops memory: only a store on its file, or a paused one whose file already has every
    // write, may close. A store that never writes (a refused file, no folder) holds all it has in memory.
    if (store->isPersistent() || (store->isSavingPaused() && store->m_unsaved.empty())) {
        k.close();
    }
}

void UserDefault::setStoreDirectory(std::string path) {
    keeper("UserDefault::setStoreDirectory").settings().directory = std::move(path);
}

void UserDefault::setRetryInterval(std::chrono::milliseconds interval) {
    keeper("UserDefault::setRetryInterval").settings().retryInterval = interval;
}

std::chrono::milliseconds UserDefault::retryInterval() {
    return keeper("UserDefault::retryInterval").settings().retryInterval;
}

void UserDefault::setSavingListener(std::function<void(bool saving)> listener) {
    keeper("UserDefault::setSavingListener").settings().savingListener = std::move(listener);
}

void UserDefault::reportSaving(bool saving) {
    notifySaving(keeper("UserDefault::reportSaving").settings(), saving);
}

void UserDefault::setMergeRule(std::string prefix, MergeRule rule) {
    auto& rules = keeper("UserDefault::setMergeRule").settings().mergeRules;
    if (rule) {
        rules[std::move(prefix)] = std::move(rule);
    } else {
        rules.erase(prefix);
    }
}

std::optional<std::string> UserDefault::mergedText(std::string_view key, const TextReader& file,
                                                   const TextReader& kept) {
    for (const auto& [prefix, rule] : keeper("UserDefault::mergedText").settings().mergeRules) {
        if (key.compare(0, prefix.size(), prefix) == 0) {
            return rule(key, file, kept);
        }
    }
    return std::nullopt;
}

std::optional<std::string> UserDefault::textOf(sqlite3* db, std::string_view key) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, value FROM user_default WHERE key = ?1", -1, &raw, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    Stmt stmt(raw);
    bindKey(stmt.get(), key);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    const std::string type = columnText(stmt.get(), 0);
    if (type == "boolean") {
        return sqlite3_column_int64(stmt.get(), 1) != 0 ? "true" : "false";
    }
    return columnText(stmt.get(), 1);
}

void UserDefault::mergeUnsaved(sqlite3* file) {
    if (m_settings.mergeRules.empty()) {
        return;
    }
    const TextReader fileReader = [file](std::string_view key) { return textOf(file, key); };
    const TextReader keptReader = [this](std::string_view key) { return textOf(m_db, key); };
    for (Op& op : m_unsaved) {
        if (op.erase) {
            continue;
        }
        for (const auto& [prefix, rule] : m_settings.mergeRules) {
            if (op.key.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            const std::string merged = rule(op.key, fileReader, keptReader);
            if (op.type == Type::Text) {
                op.text = merged;
            } else if (op.type == Type::Boolean) {
                op.integer = merged == "true" ? 1 : 0;
            } else {
                op.integer = std::strtoll(merged.c_str(), nullptr, 10);
            }
            break;
        }
    }
}

std::string UserDefault::storeDirectory() {
    return directoryOf(keeper("UserDefault::storeDirectory").settings());
}

UserDefault::UserDefault(const Settings& settings)
    : m_stmts(std::make_unique<Statements>()), m_settings(settings) {
    open();
}

UserDefault::~UserDefault() {
    if (m_batchDepth > 0) {
        // Collapses nested batches: from a depth of 3, setting 1 lets a single endBatch() reach 0
        // and commit. This comes before the last save attempt, as tryResume() does nothing while a
        // batch is open.
        m_batchDepth = 1;
        endBatch();
    }
    // A last attempt to save what memory holds, whatever the interval.
    m_lastTry = {};
    tryResume();
    close();
}

void UserDefault::open() {
    const std::string dir = directoryOf(m_settings);
    if (dir.empty()) {
        stage::log("UserDefault: no per-user data folder is known; using an in-memory store");
        openMemory(nullptr);
        return;
    }
    if (std::string why; !StoreLocation::makePrivateFolder(dir, why)) {
        keepInMemory(dir + "/" + kFileName, "opening the folder", why);
        return;
    }
    // The folder by its real path: SQLite's no-follow open refuses a link anywhere in the path, and a
    // linked home or data folder is common. The file and its companions are still refused as links.
    const std::string path = StoreLocation::realFolder(dir) + "/" + kFileName;
    // A corrupt file is moved aside and the open repeated; twice is enough unless renames keep failing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string why;
        switch (connect(path, kBusyMs, m_db, why)) {
        case FileState::Ok:
            m_path = path;
            if (prepareSchema()) {
                startJournal();
                return;
            }
            why = sqlite3_errmsg(m_db);
            close();
            m_path.clear();
            keepInMemory(path, "preparing", why);
            return;
        case FileState::Corrupt:
            m_path = path;
            moveAside(why.c_str());
            if (m_db) {
                return; // the move failed: settled in memory
            }
            continue;
        case FileState::OtherLayout:
        case FileState::Refused:
            // Not ours to write into: read what our columns hold and never touch the file.
            stage::log("UserDefault: store file \"%s\" %s; leaving it untouched and using an in-memory store",
                       path.c_str(), why.c_str());
            openMemoryFrom(path);
            return;
        case FileState::Unavailable:
            keepInMemory(path, "opening", why);
            return;
        }
    }
    m_path.clear();
    openMemory(nullptr);
}

UserDefault::FileState UserDefault::connect(const std::string& path, int busyMs, sqlite3*& out,
                                            std::string& why) {
    // Only FileState::Ok hands over an open connection, which the caller then owns. In every other
    // state the connection is closed and `why` says what happened.
    out = nullptr;
    bool refused = false;
    if (!StoreLocation::preparePrivateFile(path, why, refused)) {
        return refused ? FileState::Refused : FileState::Unavailable;
    }
    // SQLite opens the journal and index by name: a link there would be followed.
    if (!StoreLocation::securePrivateCompanions(path, why)) {
        return FileState::Refused;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // sqlite3_open_v2() can return a handle even when it fails, and that handle still needs
    // closing. The reason is taken as a std::string because the text of sqlite3_errmsg() does not
    // survive the close.
    auto fail = [&](FileState state, std::string reason) {
        why = std::move(reason);
        sqlite3_close(db);
        return state;
    };
    if (rc != SQLITE_OK) {
        return fail(isCorruption(rc) ? FileState::Corrupt : FileState::Unavailable,
                    db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);
    // Checked before anything is written, so that a file we refuse keeps every byte.
    std::string check = "ok";
    {
        // The full check: quick_check does not see an index that disagrees with its table.
        sqlite3_stmt* raw = nullptr;
        // Opening does not yet read the file, so this is also where a file that is no database
        // shows itself, through the result code. A sound file gives the single row "ok"; otherwise
        // the first row describes a problem and becomes the reason.
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &raw, nullptr);
        Stmt stmt(raw);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt.get());
            if (rc == SQLITE_ROW) {
                check = columnText(stmt.get(), 0);
                // A row means the check ran, so the code is put back to OK; from here on any other
                // value is a real failure.
                rc = SQLITE_OK;
            }
        }
    }
    if (rc == SQLITE_OK && check != "ok") {
        return fail(FileState::Corrupt, check);
    }
    if (rc != SQLITE_OK) {
        return fail(isCorruption(rc) ? FileState::Corrupt : FileState::Unavailable, sqlite3_errmsg(db));
    }
    const std::vector<std::string> columns = tableColumns(db);
    // Order and primary key are part of the match. A plain "key" column is turned away as well,
    // because ON CONFLICT(key) in the upsert needs a uniqueness rule on it.
    if (!columns.empty() && columns != std::vector<std::string>{"key*", "type", "value"}) {
        return fail(FileState::OtherLayout, "holds a table of another layout");
    }
    // The journal mode is stored in the file itself, so it is set only after the layout check has
    // passed. The synchronous setting belongs to the connection and has to be given at each open.
    rc = exec(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) {
        rc = exec(db, "PRAGMA synchronous=NORMAL");
    }
    if (rc == SQLITE_OK && columns.empty()) {
        rc = exec(db, kCreateTable);
    }
    if (rc != SQLITE_OK) {
        return fail(isCorruption(rc) ? FileState::Corrupt : FileState::Unavailable, sqlite3_errmsg(db));
    }
    out = db;
    return FileState::Ok;
}

void UserDefault::keepInMemory(const std::string& path, const char* what, const std::string& why,
                               sqlite3* seedFrom) {
    stage::log("UserDefault: %s failed on \"%s\" (%s); keeping values in an in-memory store until the file "
               "can be written again",
               what, path.c_str(), why.c_str());
    if (seedFrom) {
        openMemory(seedFrom);
    } else {
        openMemoryFrom(path);
    }
    m_retryPath = path;
    m_lastTry = std::chrono::steady_clock::now();
    notifySaving(m_settings, false);
}

void UserDefault::openMemoryFrom(const std::string& path) {
    auto readable = [](sqlite3* db) {
        // A successful open proves little, since SQLite reads the file at the first query. This
        // one forces that read.
        return db && exec(db, "SELECT count(*) FROM sqlite_master") == SQLITE_OK;
    };
    struct stat st {};
    sqlite3* file = nullptr;
    // A link is not read either: what it points at is not the player's store.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (!readable(file)) {
            // A WAL store in a folder we cannot write has no shared-memory index; read the file as it is.
            sqlite3_close(file);
            file = nullptr;
            char* uri = sqlite3_mprintf("file:%s?immutable=1", path.c_str());
            sqlite3_open_v2(uri, &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                            nullptr);
            sqlite3_free(uri);
        }
    }
    openMemory(readable(file) ? file : nullptr);
    // The connection is needed only during the copy. Closing a null handle is allowed, which
    // covers the case where nothing could be opened.
    sqlite3_close(file);
}

void UserDefault::openMemory(sqlite3* seedFrom) {
    // The old store is closed while m_path still describes it, so a file store gets its
    // checkpoint. m_retryPath is not touched here; keepInMemory() sets it afterwards.
    close();
    m_path.clear();
    sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_extended_result_codes(m_db, 1);
    prepareSchema();
    if (seedFrom) {
        // Keep what the unwritable file holds readable for this session. Entries are copied, not pages,
        // so nothing of the file's own format (such as a write version that makes it read-only) comes
        // along into the store that takes the writes from now on.
        // A table of another layout gives what its key, type and value columns hold; without a type
        // column the type follows the value's storage class.
        const std::vector<std::string> columns = tableColumns(seedFrom);
        // Accepts a column with or without the primary key star, since a table of another layout
        // may have its key elsewhere.
        auto has = [&](const char* name) {
            return std::find(columns.begin(), columns.end(), name) != columns.end() ||
                   std::find(columns.begin(), columns.end(), std::string(name) + "*") != columns.end();
        };
        const char* sql = has("type") ? "SELECT key, type, value FROM user_default WHERE key IS NOT NULL"
                                      : "SELECT key, CASE typeof(value) WHEN 'integer' THEN 'integer' ELSE "
                                        "'text' END, value FROM user_default WHERE key IS NOT NULL";
        sqlite3_stmt* raw = nullptr;
        // Without both columns there is nothing to copy: `rows` stays null and the store starts
        // empty.
        if (has("key") && has("value")) {
            sqlite3_prepare_v2(seedFrom, sql, -1, &raw, nullptr);
        }
        Stmt rows(raw);
        while (rows && sqlite3_step(rows.get()) == SQLITE_ROW) {
            StmtUse put(m_stmts->put.get());
            for (int col = 0; col < 3; ++col) {
                // Result columns count from 0 and parameters from 1. Binding the value object
                // keeps its storage class, so an integer arrives as an integer.
                sqlite3_bind_value(put.get(), col + 1, sqlite3_column_value(rows.get(), col));
            }
            // The result is ignored on purpose of the loop: a row that the table refuses, such as
            // one with a NULL type, is skipped and the copy goes on. Copied rows are not recorded
            // as unsaved, because the file already has them.
            sqlite3_step(put.get());
        }
    }
}

bool UserDefault::prepareSchema() {
    *m_stmts = Statements{};
    if (sqlite3_exec(m_db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    auto prepare = [this](const char* sql, Stmt& out) {
        sqlite3_stmt* raw = nullptr;
        // The persistent flag tells SQLite that these statements live long, so it avoids using its
        // small pool of short-lived memory for them.
        const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc == SQLITE_OK;
    };
    const bool ok = prepare("SELECT type, value FROM user_default WHERE key = ?1", m_stmts->get) &&
                    prepare(kPutSql, m_stmts->put) && prepare(kDeleteSql, m_stmts->del) &&
                    prepare("SELECT key, type, value FROM user_default ORDER BY key", m_stmts->all);
    if (!ok) {
        *m_stmts = Statements{};
    }
    return ok;
}

void UserDefault::startJournal() {
#if !defined(__EMSCRIPTEN__) // the browser's files are in memory: no sync to wait for
    // Only a journal that is not there yet (or empty, after the checkpoint at the last close) is
    // started: the first write into it syncs it and its folder to disk, the slowest step of a start-up
    // when other programs write to the disk.
    struct stat st {};
    const std::string journal = m_path + "-wal";
    if (::lstat(journal.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0)) {
        return;
    }
    // A connection of its own rewrites the file's user version with the value it has: a write that
    // changes none of the player's values, but starts the journal. The store's own writes wait for it
    // (waitForJournal); its reads do not need to.
    try {
        m_journalStarter = std::thread([path = m_path] {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) ==
                SQLITE_OK) {
                sqlite3_busy_timeout(db, kBusyMs);
                exec(db, "PRAGMA synchronous=NORMAL");
                sqlite3_stmt* raw = nullptr;
                if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &raw, nullptr) == SQLITE_OK) {
                    Stmt version(raw);
                    if (sqlite3_step(version.get()) == SQLITE_ROW) {
                        const std::string sql =
                            "PRAGMA user_version=" + std::to_string(sqlite3_column_int(version.get(), 0));
                        version.reset();
                        exec(db, sql.c_str());
                    }
                }
            }
            sqlite3_close(db);
        });
    } catch (const std::system_error&) {
        // No thread: the first write starts the journal itself.
    }
#endif
}

void UserDefault::waitForJournal() {
    if (m_journalStarter.joinable()) {
        m_journalStarter.join();
    }
}

void UserDefault::close() {
    waitForJournal();
    *m_stmts = Statements{};
    if (m_db) {
        // Everything into the main file, so that the file alone holds the store once it is closed.
        if (isPersistent() && sqlite3_get_autocommit(m_db) != 0) {
            if (const int rc =
                    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
                rc != SQLITE_OK) {
                stage::log(
                    "UserDefault: checkpoint of \"%s\" failed (%s); its journal keeps the latest values",
                    m_path.c_str(), sqlite3_errmsg(m_db));
            }
        }
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void UserDefault::moveAside(const char* why) {
    // The connection has to let go of the file before the rename. close() leaves m_path alone, so
    // the name is still there to read. After a successful move m_db stays null, which is how both
    // callers recognize it.
    close();
    const std::string path = m_path;
    std::string target;
    std::string err;
    if (!StoreLocation::moveAside(path, target, err)) {
        // Never delete the player's file: keep it where it is and run in memory instead.
        stage::log("UserDefault: store file \"%s\" is unreadable (%s) and cannot be moved aside (%s); "
                   "using an in-memory store",
                   path.c_str(), why, err.c_str());
        openMemory(nullptr);
        return;
    }
    stage::log("UserDefault: store file \"%s\" is corrupt (%s); moved it to \"%s\" and started a fresh store",
               path.c_str(), why, target.c_str());
}

bool UserDefault::recoverFrom(int rc, const char* what) {
    // Copied first, because the branches below may close the connection that owns the text.
    const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    if (isCorruption(rc)) {
        if (isPersistent()) {
            moveAside(message.c_str());
            // A failed move has already settled on an in-memory store.
            if (!m_db) {
                open();
            }
        } else {
            stage::log("UserDefault: in-memory store failed (%s); starting it again", message.c_str());
            openMemory(nullptr);
        }
    } else if (isPersistent() && primary(rc) != SQLITE_CONSTRAINT && primary(rc) != SQLITE_MISUSE) {
        // The file cannot be written right now (full disk, I/O, a lock held too long): go on in memory
        // from what the file holds, which a rollback has returned to its state before the batch.
        if (sqlite3_get_autocommit(m_db) == 0) {
            // SQLite ends the transaction by itself after some errors, and ROLLBACK without one is
            // an error, hence the autocommit test.
            exec(m_db, "ROLLBACK");
        }
        const std::string path = m_path;
        // The connection is taken out of m_db so that close(), called on the way into
        // openMemory(), does not shut it while it is still the source of the copy. Its statements
        // are finalized here so that the close below succeeds.
        sqlite3* file = m_db;
        m_db = nullptr;
        *m_stmts = Statements{};
        m_path.clear();
        keepInMemory(path, what, message, file);
        sqlite3_close(file);
    } else {
        stage::log("UserDefault: %s failed (%s)", what, message.c_str());
        return false;
    }
    // The batch goes on in the new store with every write it has made so far.
    if (m_batchDepth > 0) {
        // The replacement connection has no transaction of its own yet. When endBatch() calls this
        // the depth is already 0, so each replayed write commits by itself.
        exec(m_db, "BEGIN IMMEDIATE");
    }
    for (const Op& op : m_batchOps) {
        op.applyTo(m_db);
    }
    return true;
}

// Called after a write has succeeded. Batch writes are kept even while the file works, since the
// store may still change before the commit; outside a batch only a paused store keeps them.
void UserDefault::record(Op op) {
    if (m_batchDepth > 0) {
        m_batchOps.push_back(std::move(op));
        return;
    }
    if (isSavingPaused()) {
        m_unsaved.push_back(std::move(op));
        // Writes and batch ends are what drive the return to the file; no timer is involved.
        tryResume();
    }
}

void UserDefault::tryResume() {
    if (!isSavingPaused() || m_batchDepth > 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastTry < m_settings.retryInterval) {
        return;
    }
    m_lastTry = now;
    // No waiting for a lock here: the game goes on and the next attempt comes soon enough.
    sqlite3* file = nullptr;
    std::string why;
    const FileState state = connect(m_retryPath, 0, file, why);
    if (state == FileState::OtherLayout || state == FileState::Refused) {
        stage::log("UserDefault: store file \"%s\" %s; keeping values in memory", m_retryPath.c_str(),
                   why.c_str());
        m_retryPath.clear();
        m_unsaved.clear();
        return;
    }
    if (state != FileState::Ok) {
        return;
    }
    bool ok = exec(file, "BEGIN IMMEDIATE") == SQLITE_OK;
    // Inside the transaction, so what another copy wrote meanwhile is read and kept.
    if (ok) {
        mergeUnsaved(file);
    }
    for (std::size_t i = 0; ok && i < m_unsaved.size(); ++i) {
        ok = m_unsaved[i].applyTo(file) == SQLITE_OK;
    }
    ok = ok && exec(file, "COMMIT") == SQLITE_OK;
    if (!ok) {
        if (sqlite3_get_autocommit(file) == 0) {
            exec(file, "ROLLBACK");
        }
        sqlite3_close(file);
        return;
    }
    close();
    m_db = file;
    m_path = m_retryPath;
    sqlite3_busy_timeout(m_db, kBusyMs);
    if (!prepareSchema()) {
        // The values are in the file; a store that cannot read them back goes on in memory from it.
        recoverFrom(SQLITE_IOERR, "preparing");
        return;
    }
    stage::log("UserDefault: saving to \"%s\" again; the %zu writes kept in memory are in it", m_path.c_str(),
               m_unsaved.size());
    m_retryPath.clear();
    m_unsaved.clear();
    notifySaving(m_settings, true);
}

bool UserDefault::read(std::string_view key, RawValue& out) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = SQLITE_OK;
        {
            // Reset before any recovery, which finalizes the statements.
            StmtUse use(m_stmts->get.get());
            bindKey(use.get(), key);
            rc = sqlite3_step(use.get());
            if (rc == SQLITE_DONE) {
                return false;
            }
            if (rc == SQLITE_ROW) {
                out = RawValue{};
                if (!parseType(sqlite3_column_text(use.get(), 0), out.type)) {
                    return true;
                }
                const int storage = sqlite3_column_type(use.get(), 1);
                if (out.type == Type::Text) {
                    out.valid = storage == SQLITE_TEXT;
                    out.text = columnText(use.get(), 1);
                } else {
                    out.valid = storage == SQLITE_INTEGER;
                    out.integer = sqlite3_column_int64(use.get(), 1);
                }
                return true;
            }
        }
        if (!recoverFrom(rc, "read")) {
            return false;
        }
    }
    return false;
}

void UserDefault::write(std::string_view key, Type type, std::int64_t integer, std::string_view text) {
    // A value stored already is not written again (the game data stores what it read at launch):
    // that write would change nothing in the file, only wait for its lock.
    if (RawValue now; read(key, now) && now.valid && now.type == type &&
                      (type == Type::Text ? now.text == text : now.integer == integer)) {
        return;
    }
    waitForJournal();
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = SQLITE_OK;
        {
            StmtUse use(m_stmts->put.get());
            bindKey(use.get(), key);
            sqlite3_bind_text(use.get(), 2, typeName(type), -1, SQLITE_STATIC);
            if (type == Type::Text) {
                sqlite3_bind_text(use.get(), 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(use.get(), 3, integer);
            }
            rc = sqlite3_step(use.get());
        }
        if (rc == SQLITE_DONE) {
            record(Op{std::string(key), false, type, integer, std::string(text)});
            return;
        }
        if (!recoverFrom(rc, "write")) {
            return;
        }
    }
}

std::int32_t UserDefault::getIntegerForKey(std::string_view key, std::int32_t defaultValue) {
    RawValue v;
    if (!read(key, v)) {
        return defaultValue;
    }
    // SQLite integers have 64 bits. A stored 2147483648 is one above the 32-bit maximum and gives
    // the default instead of wrapping to a negative number; the row itself is left as it is.
    if (v.type != Type::Integer || !v.valid || v.integer < std::numeric_limits<std::int32_t>::min() ||
        v.integer > std::numeric_limits<std::int32_t>::max()) {
        stage::log("UserDefault: \"%.*s\" does not hold a 32-bit integer; using the default",
                   static_cast<int>(key.size()), key.data());
        return defaultValue;
    }
    return static_cast<std::int32_t>(v.integer);
}

bool UserDefault::getBoolForKey(std::string_view key, bool defaultValue) {
    RawValue v;
    if (!read(key, v)) {
        return defaultValue;
    }
    if (v.type != Type::Boolean || !v.valid) {
        stage::log("UserDefault: \"%.*s\" does not hold a boolean; using the default",
                   static_cast<int>(key.size()), key.data());
        return defaultValue;
    }
    // Any stored integer other than 0 counts as true, though the setter writes only 0 and 1.
    return v.integer != 0;
}

std::string UserDefault::getStringForKey(std::string_view key, std::string_view defaultValue) {
    RawValue v;
    if (!read(key, v)) {
        return std::string(defaultValue);
    }
    if (v.type != Type::Text || !v.valid) {
        stage::log("UserDefault: \"%.*s\" does not hold text; using the default",
                   static_cast<int>(key.size()), key.data());
        return std::string(defaultValue);
    }
    // A member of a local object is not moved implicitly on return, so without std::move the text
    // would be copied.
    return std::move(v.text);
}

void UserDefault::setIntegerForKey(std::string_view key, std::int32_t value) {
    write(key, Type::Integer, value, {});
}

void UserDefault::setBoolForKey(std::string_view key, bool value) {
    write(key, Type::Boolean, value ? 1 : 0, {});
}

void UserDefault::setStringForKey(std::string_view key, std::string_view value) {
    write(key, Type::Text, 0, value);
}

bool UserDefault::hasKey(std::string_view key) {
    RawValue v;
    return read(key, v);
}

void UserDefault::deleteValueForKey(std::string_view key) {
    waitForJournal();
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = SQLITE_OK;
        {
            StmtUse use(m_stmts->del.get());
            bindKey(use.get(), key);
            rc = sqlite3_step(use.get());
        }
        if (rc == SQLITE_DONE) {
            record(Op{std::string(key), true, Type::Text, 0, {}});
            return;
        }
        if (!recoverFrom(rc, "delete")) {
            return;
        }
    }
}

std::vector<UserDefault::Entry> UserDefault::getAllEntries() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Declared inside the loop, so rows gathered before a failure are dropped when the listing
        // starts again on another store.
        std::vector<Entry> entries;
        StmtUse use(m_stmts->all.get());
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
            Entry e;
            e.key = columnText(use.get(), 0);
            if (!parseType(sqlite3_column_text(use.get(), 1), e.type)) {
                // A row with an unknown type name is still listed, as text, although the typed
                // getters would refuse it.
                e.type = Type::Text;
            }
            if (e.type == Type::Boolean) {
                e.value = sqlite3_column_int64(use.get(), 2) != 0 ? "true" : "false";
            } else {
                e.value = columnText(use.get(), 2);
            }
            entries.push_back(std::move(e));
        }
        // A failure without recovery returns the rows read up to that point.
        if (rc == SQLITE_DONE || !recoverFrom(rc, "listing")) {
            return entries;
        }
    }
    return {};
}

void UserDefault::beginBatch() {
    waitForJournal();
    if (m_batchDepth++ == 0) {
        // IMMEDIATE takes the write lock now, so the commit cannot fail for want of it later. A recovered
        // store begins the transaction itself, since the depth is already counted.
        if (const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            rc != SQLITE_OK) {
            recoverFrom(rc, "begin batch");
        }
    }
}

void UserDefault::endBatch() {
    // A call without an open batch does nothing, and an inner batch only lowers the count.
    if (m_batchDepth == 0 || --m_batchDepth > 0) {
        return;
    }
    // There may be no transaction left if SQLite rolled it back after an error, and COMMIT would
    // then fail.
    if (sqlite3_get_autocommit(m_db) == 0) {
        if (const int rc = exec(m_db, "COMMIT"); rc != SQLITE_OK) {
            if (sqlite3_get_autocommit(m_db) == 0) {
                exec(m_db, "ROLLBACK");
            }
            // The recovered store takes the batch's writes again, outside any transaction now.
            recoverFrom(rc, "commit");
        }
    }
    if (isSavingPaused()) {
        // Appended after the earlier unsaved writes, which keeps the order for replay. This and
        // the clearing below must follow recoverFrom(), which still reads m_batchOps, and come
        // before tryResume(), which needs the complete list.
        m_unsaved.insert(m_unsaved.end(), m_batchOps.begin(), m_batchOps.end());
    }
    m_batchOps.clear();
    tryResume();
}

UserDefault::Batch::Batch() {
    StoreKeeper& k = keeper("UserDefault::Batch");
    UserDefault& store = k.open();
    m_generation = k.generation();
    store.beginBatch();
}

UserDefault::Batch::~Batch() {
    // The store it began on may have been closed (or its engine gone) meanwhile.
    Engine* engine = Engine::peek();
    if (engine && engine->store().generation() == m_generation) {
        engine->store().openStore()->endBatch();
    }
}

} // namespace stage::io
