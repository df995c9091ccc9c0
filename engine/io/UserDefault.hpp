#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace stage::io {

// The persistent typed key-value store: integers (32-bit signed), booleans and text, in one SQLite
// table (key TEXT PRIMARY KEY, type, value) with a WAL journal and synchronous NORMAL.
//
// Durability: outside a batch every setter is one committed transaction; once it returns the value
// survives a kill of the process at any later moment. A Batch groups writes into one transaction,
// so a kill before the outermost Batch ends leaves none of them.
//
// Location: "<store directory>/UserDefault.sqlite". The directory is the one given to
// setStoreDirectory(), else $XDG_DATA_HOME/spotdiff, else ~/.local/share/spotdiff; it is created with
// mode 0700 and the file with mode 0600.
//
// Failures never reach the caller: a file that is not a database or is corrupt (found on open or by
// any later statement) is renamed to "<file>.corrupt-<n>" with one log line and a fresh store starts;
// a folder or file that cannot be written gives a log line and an in-memory store for the rest of the
// process (seeded with whatever the file still holds). Main thread only.
class UserDefault {
public:
    enum class Type { Integer, Boolean, Text };

    // One stored entry as the automation driver lists it: `value` is the text form (decimal integer,
    // "true"/"false", or the text itself).
    struct Entry {
        std::string key;
        Type type = Type::Text;
        std::string value;
        bool operator==(const Entry&) const = default;
    };

    // Makes every write between its construction and its destruction one transaction. Batches nest;
    // the transaction commits when the outermost one ends. Not copyable or movable: a batch is a scope.
    class Batch {
    public:
        Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

    private:
        std::uint64_t m_generation;
    };

    // The store, opened on first use (and again after purge()).
    static UserDefault& getInstance();
    // Closes the store (committing an open batch); the next getInstance() opens it again. Tests use it to
    // reopen the file; hosts may call it at exit.
    static void purge();
    // Folder of the store file; takes effect at the next open. Empty restores the platform default.
    static void setStoreDirectory(std::string path);
    // The folder the next open uses: the override, or the platform default ("" when none can be found).
    static std::string storeDirectory();
    static constexpr const char* kFileName = "UserDefault.sqlite";

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;
    ~UserDefault();

    // Getters return `defaultValue` when the key is absent or holds another type (the latter logged).
    std::int32_t getIntegerForKey(std::string_view key, std::int32_t defaultValue = 0);
    bool getBoolForKey(std::string_view key, bool defaultValue = false);
    std::string getStringForKey(std::string_view key, std::string_view defaultValue = {});
    // Setters replace any earlier value of the key, whatever its type.
    void setIntegerForKey(std::string_view key, std::int32_t value);
    void setBoolForKey(std::string_view key, bool value);
    void setStringForKey(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key);
    void deleteValueForKey(std::string_view key);
    // Every entry, ordered by key.
    std::vector<Entry> getAllEntries();

    // Full path of the store file, or "" for the in-memory store.
    const std::string& getStorePath() const { return m_path; }
    bool isPersistent() const { return !m_path.empty(); }

    static const char* typeName(Type type);

private:
    UserDefault();
    struct Statements;
    struct RawValue;

    void open();
    bool openFile(const std::string& path);
    // An in-memory store holding a copy of `seedFrom` (if given and readable as a store).
    void openMemory(sqlite3* seedFrom);
    void openMemoryFrom(const std::string& path);
    bool prepareSchema();
    void close();
    // After a statement failed with `rc`: a corrupt store is moved aside and reopened fresh. True when
    // the caller should retry its statement once on the fresh store.
    bool recoverFrom(int rc, const char* what);
    void moveAside(const char* why);

    bool read(std::string_view key, RawValue& out);
    void write(std::string_view key, Type type, std::int64_t integer, std::string_view text);
    void beginBatch();
    void endBatch();

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::unique_ptr<Statements> m_stmts;
    int m_batchDepth = 0;
};

} // namespace stage::io
