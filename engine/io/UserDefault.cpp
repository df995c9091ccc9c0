#include "engine/io/UserDefault.hpp"

#include "engine/base/Log.hpp"
#include "engine/io/StoreLocation.hpp"

#include <sqlite3.h>

#include <limits>

namespace stage::io {

namespace {

UserDefault* s_instance = nullptr;
// Changes with every new instance, so a Batch that outlives purge() leaves the next store alone.
std::uint64_t s_generation = 0;
std::string s_storeDirectory;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS user_default(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

int primary(int rc) {
    return rc & 0xff;
}

bool isCorruption(int rc) {
    return primary(rc) == SQLITE_CORRUPT || primary(rc) == SQLITE_NOTADB;
}

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Resets a statement when a use of it ends, so no statement keeps a read transaction open.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* s) : m_stmt(s) {}
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    ~StmtUse() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt;
};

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
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

void bindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

} // namespace

struct UserDefault::Statements {
    Stmt get;
    Stmt put;
    Stmt del;
    Stmt all;
};

// One stored value as read: its declared type and its value in the matching form.
struct UserDefault::RawValue {
    Type type = Type::Text;
    bool valid = false;
    std::int64_t integer = 0;
    std::string text;
};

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
    if (!s_instance) {
        s_instance = new UserDefault();
        ++s_generation;
    }
    return *s_instance;
}

void UserDefault::purge() {
    delete s_instance;
    s_instance = nullptr;
}

void UserDefault::setStoreDirectory(std::string path) {
    s_storeDirectory = std::move(path);
}

std::string UserDefault::storeDirectory() {
    return s_storeDirectory.empty() ? StoreLocation::defaultDirectory() : s_storeDirectory;
}

UserDefault::UserDefault() : m_stmts(std::make_unique<Statements>()) {
    open();
}

UserDefault::~UserDefault() {
    if (m_batchDepth > 0) {
        m_batchDepth = 1;
        endBatch();
    }
    close();
}

void UserDefault::open() {
    const std::string dir = storeDirectory();
    if (dir.empty()) {
        stage::log("UserDefault: no per-user data folder is known; using an in-memory store");
        openMemory(nullptr);
        return;
    }
    if (std::string why; !StoreLocation::makePrivateFolder(dir, why)) {
        stage::log("UserDefault: cannot write to folder \"%s\" (%s); using an in-memory store", dir.c_str(),
                   why.c_str());
        openMemoryFrom(dir + "/" + kFileName);
        return;
    }
    const std::string path = dir + "/" + kFileName;
    // A corrupt file is moved aside and the open repeated; twice is enough unless renames keep failing.
    for (int attempt = 0; attempt < 3 && !m_db; ++attempt) {
        if (!openFile(path)) {
            return;
        }
    }
    if (!m_db) {
        openMemory(nullptr);
    }
}

// Opens and checks the file. False when the caller must stop trying (the store is settled, in memory);
// true with m_db null when the file was moved aside and another attempt should follow.
bool UserDefault::openFile(const std::string& path) {
    std::string why;
    if (!StoreLocation::preparePrivateFile(path, why)) {
        stage::log("UserDefault: cannot write store file \"%s\" (%s); using an in-memory store", path.c_str(),
                   why.c_str());
        openMemoryFrom(path);
        return false;
    }
    m_path = path;
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 2000);
        rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    std::string check = "ok";
    if (rc == SQLITE_OK) {
        // The full check: quick_check does not see an index that disagrees with its table.
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &raw, nullptr);
        Stmt stmt(raw);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt.get());
            if (rc == SQLITE_ROW) {
                check = columnText(stmt.get(), 0);
                rc = SQLITE_OK;
            }
        }
    }
    if (rc == SQLITE_OK && check != "ok") {
        rc = SQLITE_CORRUPT;
    }
    if (rc == SQLITE_OK && !prepareSchema()) {
        // A database whose table has another shape is not ours to write into.
        check = sqlite3_errmsg(m_db);
        rc = SQLITE_CORRUPT;
    }
    if (rc == SQLITE_OK) {
        return true;
    }
    if (isCorruption(rc)) {
        moveAside(check != "ok" ? check.c_str() : sqlite3_errstr(rc));
        return m_db == nullptr && !m_path.empty();
    }
    stage::log("UserDefault: cannot open store file \"%s\" (%s); using an in-memory store", path.c_str(),
               m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    close();
    openMemory(nullptr);
    return false;
}

void UserDefault::openMemoryFrom(const std::string& path) {
    auto readable = [](sqlite3* db) {
        return db &&
               sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    sqlite3* file = nullptr;
    sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr);
    if (!readable(file)) {
        // A WAL store in a folder we cannot write has no shared-memory index; read the file as it is.
        sqlite3_close(file);
        file = nullptr;
        char* uri = sqlite3_mprintf("file:%s?immutable=1", path.c_str());
        sqlite3_open_v2(uri, &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_free(uri);
    }
    openMemory(readable(file) ? file : nullptr);
    sqlite3_close(file);
}

void UserDefault::openMemory(sqlite3* seedFrom) {
    close();
    m_path.clear();
    sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_extended_result_codes(m_db, 1);
    prepareSchema();
    if (seedFrom) {
        // Keep what the unwritable file holds readable for this session. Entries are copied, not pages,
        // so nothing of the file's own format (such as a write version that makes it read-only) comes
        // along into the store that takes the writes from now on.
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(seedFrom, "SELECT key, type, value FROM user_default", -1, &raw, nullptr);
        Stmt rows(raw);
        while (rows && sqlite3_step(rows.get()) == SQLITE_ROW) {
            StmtUse put(m_stmts->put.get());
            for (int col = 0; col < 3; ++col) {
                sqlite3_bind_value(put.get(), col + 1, sqlite3_column_value(rows.get(), col));
            }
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
        const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc == SQLITE_OK;
    };
    const bool ok = prepare("SELECT type, value FROM user_default WHERE key = ?1", m_stmts->get) &&
                    prepare("INSERT INTO user_default(key, type, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            m_stmts->put) &&
                    prepare("DELETE FROM user_default WHERE key = ?1", m_stmts->del) &&
                    prepare("SELECT key, type, value FROM user_default ORDER BY key", m_stmts->all);
    if (!ok) {
        *m_stmts = Statements{};
    }
    return ok;
}

void UserDefault::close() {
    *m_stmts = Statements{};
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void UserDefault::moveAside(const char* why) {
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
        // The file can no longer be written (permissions, disk full, I/O): keep going in memory with what
        // it holds so that this session loses nothing.
        stage::log("UserDefault: %s failed on \"%s\" (%s); keeping values in memory from now on", what,
                   m_path.c_str(), message.c_str());
        if (sqlite3_get_autocommit(m_db) == 0) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3* file = m_db;
        m_db = nullptr;
        *m_stmts = Statements{};
        openMemory(file);
        sqlite3_close(file);
    } else {
        stage::log("UserDefault: %s failed (%s)", what, message.c_str());
        return false;
    }
    if (m_batchDepth > 0) {
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    return true;
}

bool UserDefault::read(std::string_view key, RawValue& out) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        StmtUse use(m_stmts->get.get());
        bindKey(use.get(), key);
        const int rc = sqlite3_step(use.get());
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
        if (!recoverFrom(rc, "read")) {
            return false;
        }
    }
    return false;
}

void UserDefault::write(std::string_view key, Type type, std::int64_t integer, std::string_view text) {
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
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = SQLITE_OK;
        {
            StmtUse use(m_stmts->del.get());
            bindKey(use.get(), key);
            rc = sqlite3_step(use.get());
        }
        if (rc == SQLITE_DONE || !recoverFrom(rc, "delete")) {
            return;
        }
    }
}

std::vector<UserDefault::Entry> UserDefault::getAllEntries() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<Entry> entries;
        StmtUse use(m_stmts->all.get());
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
            Entry e;
            e.key = columnText(use.get(), 0);
            if (!parseType(sqlite3_column_text(use.get(), 1), e.type)) {
                e.type = Type::Text;
            }
            if (e.type == Type::Boolean) {
                e.value = sqlite3_column_int64(use.get(), 2) != 0 ? "true" : "false";
            } else {
                e.value = columnText(use.get(), 2);
            }
            entries.push_back(std::move(e));
        }
        if (rc == SQLITE_DONE || !recoverFrom(rc, "listing")) {
            return entries;
        }
    }
    return {};
}

void UserDefault::beginBatch() {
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
    if (m_batchDepth == 0 || --m_batchDepth > 0) {
        return;
    }
    if (sqlite3_get_autocommit(m_db) == 0) {
        const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            stage::log("UserDefault: batch commit failed (%s); its writes are lost", sqlite3_errmsg(m_db));
            if (sqlite3_get_autocommit(m_db) == 0) {
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            recoverFrom(rc, "commit");
        }
    }
}

UserDefault::Batch::Batch() {
    UserDefault& store = getInstance();
    m_generation = s_generation;
    store.beginBatch();
}

UserDefault::Batch::~Batch() {
    if (s_instance && s_generation == m_generation) {
        s_instance->endBatch();
    }
}

} // namespace stage::io
