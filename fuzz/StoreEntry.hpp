#pragma once

#include "FuzzSupport.hpp"
#include "engine/Engine.hpp"
#include "engine/io/UserDefault.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace spotdiff::fuzzing {

// What the store must give back after the writes of one run.
inline void requireStoreWrites(stage::io::UserDefault& store) {
    require(store.getIntegerForKey("fuzz_int", -1) == 7, "a written integer reads back");
    require(store.getBoolForKey("fuzz_bool", false), "a written boolean reads back");
    require(store.getStringForKey("fuzz_text") == "120.5000000|33.0000000", "a written text reads back");
    require(store.getIntegerForKey("user_data_level", 1) == 5, "a batched write reads back");
    require(!store.hasKey("user_data_best_score"), "a deleted key is gone");
}

} // namespace spotdiff::fuzzing

// Opens arbitrary bytes as the store file "UserDefault.sqlite", reads and writes a few keys, closes it
// and opens it again. The store never fails the caller: reads give a value or the default, listing is
// ordered by key, and the values written afterwards read back, after reopening too when the store
// kept to its file.
inline int fuzzStore(const std::uint8_t* data, std::size_t size) {
    using namespace spotdiff::fuzzing;
    using stage::io::UserDefault;
    static TempFolder folder("store");
    folder.empty();
    folder.write(UserDefault::kFileName, asText(data, size));
    const stage::Engine engine;
    UserDefault::setStoreDirectory(folder.path().string());

    bool persistent = false;
    {
        UserDefault& store = UserDefault::getInstance();
        (void)store.getIntegerForKey("user_data_level", 1);
        (void)store.getBoolForKey("user_data_sound_switch", true);
        (void)store.getStringForKey("user_pos_found_x_1");
        (void)store.hasKey("user_data_game_count");
        const std::vector<UserDefault::Entry> entries = store.getAllEntries();
        for (std::size_t i = 1; i < entries.size(); ++i) {
            require(entries[i - 1].key < entries[i].key, "entries are listed once each, ordered by key");
        }

        store.setIntegerForKey("fuzz_int", 7);
        store.setBoolForKey("fuzz_bool", true);
        store.setStringForKey("fuzz_text", "120.5000000|33.0000000");
        {
            UserDefault::Batch batch;
            store.setIntegerForKey("user_data_level", 5);
            store.setIntegerForKey("user_data_best_score", 12);
            store.deleteValueForKey("user_data_best_score");
        }
        requireStoreWrites(store);
        persistent = store.isPersistent();
    }

    UserDefault::purge();
    if (persistent) {
        requireStoreWrites(UserDefault::getInstance());
    }
    return 0;
}
