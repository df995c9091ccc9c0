/*
 * Merges the open store with another tab's copy by a three-way comparison: the state last written
 * back, what this tab holds now and what the other file holds. A changed file stamp after a frame
 * makes the page start a sync; the page then calls beforeWrite(), which merges and snapshots the
 * store, and written(), which turns that snapshot into the base for the next comparison.
 */
#include "host/web/StoreSync.hpp"

#include "engine/base/Log.hpp"

#include <emscripten.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace spotdiff::web {
namespace {

using stage::io::UserDefault;

StoreSync::Entries byKey(const std::vector<UserDefault::Entry>& list) {
    StoreSync::Entries out;
    for (const auto& e : list) {
        out.emplace(e.key, e);
    }
    return out;
}

// An Integer entry must hold numeric text, as std::stoll throws on anything else; for a Boolean,
// every text but "true" stores false.
void put(UserDefault& store, const UserDefault::Entry& e) {
    switch (e.type) {
    case UserDefault::Type::Integer:
        store.setIntegerForKey(e.key, static_cast<std::int32_t>(std::stoll(e.value)));
        break;
    case UserDefault::Type::Boolean:
        store.setBoolForKey(e.key, e.value == "true");
        break;
    case UserDefault::Type::Text:
        store.setStringForKey(e.key, e.value);
        break;
    }
}

} // namespace

// m_file is declared before m_base, so it is already filled when read() uses it.
StoreSync::StoreSync(std::string storeFile) : m_file(std::move(storeFile)), m_base(read(m_file)) {
}

StoreSync::Entries StoreSync::read(const std::string& path) {
    Entries out;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return out;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM user_default WHERE key IS NOT NULL", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            UserDefault::Entry e;
            e.key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            const std::string kind = type ? type : "";
            // A NULL or other type keeps the type a new Entry starts with, and its value is read
            // as text.
            if (kind == "integer") {
                e.type = UserDefault::Type::Integer;
                e.value = std::to_string(sqlite3_column_int64(stmt, 2));
            } else if (kind == "boolean") {
                e.type = UserDefault::Type::Boolean;
                e.value = sqlite3_column_int64(stmt, 2) != 0 ? "true" : "false";
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                e.value = text ? text : "";
            }
            out.emplace(e.key, std::move(e));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

void StoreSync::beforeWrite(const std::string& otherFile) {
    UserDefault& store = UserDefault::getInstance();
    if (otherFile.empty()) {
        m_writing = byKey(store.getAllEntries());
        return;
    }
    const Entries mine = byKey(store.getAllEntries());
    const Entries theirs = read(otherFile);
    // A key absent from both maps counts as the same; absent from just one, it differs.
    auto same = [](const Entries& a, const Entries& b, const std::string& key) {
        const auto x = a.find(key);
        const auto y = b.find(key);
        return x == a.end() ? y == b.end() : y != b.end() && x->second == y->second;
    };
    int taken = 0;
    {
        UserDefault::Batch batch;
        auto reader = [](const Entries& from) {
            return [&from](std::string_view key) -> std::optional<std::string> {
                const auto it = from.find(std::string(key));
                return it == from.end() ? std::nullopt : std::optional<std::string>(it->second.value);
            };
        };
        // With base 5, mine 5 and theirs 7, the 7 is taken; with mine 6 and theirs 5, the 6 stays;
        // with mine 6 and theirs 7, the merge rule decides and 6 stays if it gives nothing.
        auto take = [&](const std::string& key) {
            if (same(mine, theirs, key)) {
                return;
            }
            // A key both tabs changed meets the other copy through the store's merge rule, where one
            // covers it (a level's found positions); otherwise this tab's value stays.
            if (!same(mine, m_base, key)) {
                const auto it = mine.find(key);
                if (it == mine.end() || !theirs.contains(key) || same(theirs, m_base, key)) {
                    return;
                }
                if (auto merged = UserDefault::mergedText(key, reader(theirs), reader(mine))) {
                    // Copying this tab's entry keeps its key and type; only the text is replaced.
                    UserDefault::Entry e = it->second;
                    e.value = *merged;
                    put(store, e);
                    ++taken;
                }
                return;
            }
            const auto it = theirs.find(key);
            // Unchanged here and absent there means the other tab deleted the key, so the deletion
            // is followed.
            if (it == theirs.end()) {
                store.deleteValueForKey(key);
            } else {
                put(store, it->second);
            }
            ++taken;
        };
        for (const auto& [key, e] : theirs) {
            take(key);
        }
        // The second pass finds keys the other tab deleted. Keys found only in this tab's store
        // need no visit, since they stay anyway.
        for (const auto& [key, e] : m_base) {
            if (!theirs.contains(key)) {
                take(key);
            }
        }
    }
    // Taken after the batch's scope has ended, so the snapshot includes the merged values.
    m_writing = byKey(store.getAllEntries());
    if (taken > 0) {
        stage::log("store: took %d value(s) another tab saved", taken);
    }
}

// Needs a beforeWrite() first: a second call on its own would leave the base empty.
void StoreSync::written() {
    m_base = std::move(m_writing);
    m_writing.clear();
}

StoreSync::Stamp StoreSync::stampNow() const {
    struct stat st {};
    if (stat(m_file.c_str(), &st) != 0) {
        return {};
    }
    // Seconds and nanoseconds become one count, so 2 s and 5 ns give 2000000005.
    return {static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_size)};
}

void StoreSync::afterFrame() {
    const Stamp now = stampNow();
    if (now == m_synced) {
        return;
    }
    // Recorded before the sync starts, so an unchanged file is not synced again from here,
    // whatever the outcome.
    m_synced = now;
    if (now.size < 0) {
        // Gone (moved aside as corrupt, say): the fresh file's first write will bring a sync.
        return;
    }
    EM_ASM({ Module.spotdiffStore.sync(UTF8ToString($0)); }, m_file.c_str());
}

} // namespace spotdiff::web
