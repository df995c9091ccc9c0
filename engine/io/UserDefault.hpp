#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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
// setStoreDirectory(), else $XDG_DATA_HOME/spotdiff, else ~/.local/share/spotdiff. The folder and
// every store file are made owner-only (0700, 0600) at open; a store file or companion that is itself a
// link is never followed (linked folders on the way are, by their real path). Closing the
// store (purge) checkpoints its journal, so the main file alone then holds every value.
//
// Failures never reach the caller:
// - a file that is not a database or is corrupt (found on open or by any later statement) is renamed
//   to "<file>.corrupt-<n>" with one log line and a fresh store starts;
// - a file that cannot be opened or written right now (full disk, I/O error, a lock held past the
//   2 s busy timeout, a folder without write permission) gives one log line and an in-memory store seeded
//   with what the file still holds. A batch under way when that happens is carried over whole. The
//   writes made in memory are written to the file at the first outermost write or batch end after
//   retryInterval() once it can be written again, with one more log line. The saving listener hears
//   false when saving stops and true when it resumes;
// - a file whose table has another layout, and a store file or companion that is a symbolic link,
//   are left untouched: the store runs in memory (seeded with what the table holds in our columns)
//   and never writes there.
// The store belongs to the live stage::Engine (its StoreKeeper); the static calls below act on it.
// Main thread only.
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
    // reopen the file; the engine closes it when it goes.
    static void purge();
    // For a game going to the background: closes the store like purge(), so that its main file holds
    // everything, unless memory holds values the file does not have: a paused store with unsaved
    // writes stays open after one more attempt to save them, and a store that never writes its file
    // (in memory from the start) always stays open.
    static void suspend();
    // Folder of the store file; takes effect at the next open. Empty (the default) means the platform
    // default.
    static void setStoreDirectory(std::string path);
    // The folder the next open uses: the override, or the platform default ("" when none can be found).
    static std::string storeDirectory();
    static constexpr const char* kFileName = "UserDefault.sqlite";
    // Least time between two attempts to write the in-memory values back to the file (default 5 s).
    static void setRetryInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds retryInterval();
    // Called on the main thread with false when writes stop reaching the file and with true when
    // they reach it again. Empty removes it.
    static void setSavingListener(std::function<void(bool saving)> listener);
    // For a host that keeps the store file somewhere beyond it (a browser's IndexedDB): tells the
    // saving listener that writes stopped (false) or started again (true) reaching that place.
    static void reportSaving(bool saving);

    // Reads a value in its text form (decimal integer, "true"/"false", the text), or nothing when
    // the key is absent.
    using TextReader = std::function<std::optional<std::string>(std::string_view key)>;
    // How a value written in memory while saving was paused meets the file when it is written back:
    // another copy of the game may have written the same key meanwhile. Given the key, the file's
    // values and memory's, the rule returns the text form to write. Keys without a rule are written
    // as memory holds them.
    using MergeRule =
        std::function<std::string(std::string_view key, const TextReader& file, const TextReader& kept)>;
    // The rule for every key that starts with `prefix`; an empty rule removes it.
    static void setMergeRule(std::string prefix, MergeRule rule);
    // The rule's text for `key` given the two copies, or nothing when no rule covers the key (for a
    // host that merges copies of the file itself).
    static std::optional<std::string> mergedText(std::string_view key, const TextReader& file,
                                                 const TextReader& kept);

    // What the static setters above set, kept by the engine's StoreKeeper across opens.
    struct Settings {
        // Folder of the store file; empty means the platform default.
        std::string directory;
        std::chrono::milliseconds retryInterval{5000};
        std::function<void(bool saving)> savingListener;
        // Merge rules by key prefix.
        std::map<std::string, MergeRule> mergeRules;
    };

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
    // True while writes are kept in memory only, waiting for the file to become writable again.
    bool isSavingPaused() const { return m_path.empty() && !m_retryPath.empty(); }

    static const char* typeName(Type type);

private:
    friend class StoreKeeper;
    explicit UserDefault(const Settings& settings);
    struct Statements;
    struct RawValue;
    struct Op;
    enum class FileState { Ok, Corrupt, OtherLayout, Refused, Unavailable };

    void open();
    // Opens `path` as a store connection with every check; `out` is null unless the state is Ok.
    static FileState connect(const std::string& path, int busyMs, sqlite3*& out, std::string& why);
    // An in-memory store holding a copy of `seedFrom` (if given and readable as a store).
    void openMemory(sqlite3* seedFrom);
    void openMemoryFrom(const std::string& path);
    // Memory from the file's readable content (or from `seedFrom`, an open connection to it); writes
    // go back to `path` once it can be written.
    void keepInMemory(const std::string& path, const char* what, const std::string& why,
                      sqlite3* seedFrom = nullptr);
    void tryResume();
    // Rewrites the unsaved writes that have a merge rule with what the rule makes of `file` and memory.
    void mergeUnsaved(sqlite3* file);
    static std::optional<std::string> textOf(sqlite3* db, std::string_view key);
    void record(Op op);
    bool prepareSchema();
    // Starts the file's journal on a thread of its own when the file has none yet; see the .cpp.
    void startJournal();
    // Waits for that thread; every write of the store's own begins with it.
    void waitForJournal();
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
    // The file the in-memory store's writes belong to ("" when there is none to go back to).
    std::string m_retryPath;
    // Writes of the open batch, carried over if the store changes under it.
    std::vector<Op> m_batchOps;
    // Writes made in memory that the file at m_retryPath does not have yet.
    std::vector<Op> m_unsaved;
    std::chrono::steady_clock::time_point m_lastTry{};
    sqlite3* m_db = nullptr;
    std::unique_ptr<Statements> m_stmts;
    int m_batchDepth = 0;
    std::thread m_journalStarter;
    const Settings& m_settings;
};

} // namespace stage::io
