/*
 * Checks that the settings store keeps typed values in an SQLite file through restarts, kills,
 * damaged files, full disks, locks and links. The store is a single instance that opens on first
 * use and closes in purge(), so a test closes it to make the next read come from disk. When the
 * file cannot be used, the store goes on in memory, and isPersistent() and the log tell which
 * state it is in. StoreFaultTest adds FaultVfs to make chosen opens and writes fail, and counts
 * pauses and resumes of saving.
 */
#include "engine/io/UserDefault.hpp"
#include "engine/Engine.hpp"
#include "support/FaultVfs.hpp"
#include "support/LogCapture.hpp"
#include "support/ScopedTempDir.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using spotdiff::testing::FaultVfs;
using spotdiff::testing::LogCapture;
using spotdiff::testing::ScopedTempDir;
using stage::io::UserDefault;
using Type = UserDefault::Type;

// m_dir does not exist when a test starts, so the first use of the store has to create it and its
// parent.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefault::setStoreDirectory(m_dir.string()); }
    static UserDefault& store() { return UserDefault::getInstance(); }
    // Just closes the store; the next store() call opens the file again.
    static void reopen() { UserDefault::purge(); }
    std::string file() const { return (m_dir / UserDefault::kFileName).string(); }

    // Runs `body` in a forked child that is killed with SIGKILL the moment `body` returns. The parent
    // must not hold the store open across the fork.
    template <class Body> static void runAndKill(Body body) {
        // SQLite connections must not be carried into a forked child, so the parent's is closed
        // first. The ASSERT lines return from this helper alone; the calling test goes on.
        UserDefault::purge();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // SIGKILL cannot be caught, so no destructor, exit handler or SQLite close runs in the
        // child. The parent finds what had been written to the file by then and nothing more.
        if (pid == 0) {
            body();
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended otherwise";
    }

    // What a second, independent connection sees in the file right now.
    std::string peek(const std::string& key) const {
        // Read-only, so looking cannot create the file. <absent> stands for a missing key as well
        // as for a file or table that cannot be read.
        sqlite3* db = nullptr;
        sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        std::string out = "<absent>";
        if (sqlite3_prepare_v2(db, "SELECT value FROM user_default WHERE key = ?", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) {
                // SQLite gives an integer as text here, so 3 reads as "3". The pointer dies with
                // the statement, so the text is copied before finalize.
                out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            }
        }
        // Finalize comes first: sqlite3_close refuses to close a connection that still has a
        // statement.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

    ScopedTempDir m_tmp;
    fs::path m_dir = m_tmp / "data/spotdiff";
    // After the folder, so the store is closed before the folder goes.
    stage::Engine m_engine;
};

TEST_F(UserDefaultTest, TypedValuesPersistAcrossReopen) {
    // Reading with a default stores nothing: hasKey stays false afterwards.
    EXPECT_EQ(store().getIntegerForKey("absent", 7), 7);
    EXPECT_TRUE(store().getBoolForKey("absent", true));
    EXPECT_EQ(store().getStringForKey("absent", "dflt"), "dflt");
    EXPECT_FALSE(store().hasKey("absent"));

    // Pasted into a statement as text, this key would end it and drop the table; it has to come
    // back as an ordinary key.
    const std::string hostile = "k'); DROP TABLE user_default; --";
    // Seven bytes with a zero in second place; the explicit length keeps what follows it.
    const std::string binaryText("a\0b|\xe6\x89\xbe", 7);
    store().setIntegerForKey("min", std::numeric_limits<std::int32_t>::min());
    store().setIntegerForKey("max", std::numeric_limits<std::int32_t>::max());
    store().setBoolForKey("flag", false);
    store().setStringForKey(hostile, binaryText);
    store().setStringForKey("empty", "");
    store().setIntegerForKey("retyped", 5);
    store().setBoolForKey("retyped", true);
    // The same number as another type is a change, not a value stored already.
    store().setIntegerForKey("retyped1", 1);
    store().setBoolForKey("retyped1", true);
    store().setIntegerForKey("gone", 1);
    store().deleteValueForKey("gone");
    reopen();

    EXPECT_TRUE(store().isPersistent());
    EXPECT_EQ(store().getIntegerForKey("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store().getIntegerForKey("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(store().getBoolForKey("flag", true));
    EXPECT_EQ(store().getStringForKey(hostile), binaryText);
    EXPECT_TRUE(store().hasKey("empty"));
    EXPECT_EQ(store().getStringForKey("empty", "x"), "");
    EXPECT_TRUE(store().getBoolForKey("retyped"));
    EXPECT_FALSE(store().hasKey("gone"));

    // Entries come sorted by key, with numbers and booleans as text. retyped and retyped1 appear
    // once each, under their last type.
    const std::vector<UserDefault::Entry> expected = {
        {"empty", Type::Text, ""},
        {"flag", Type::Boolean, "false"},
        {hostile, Type::Text, binaryText},
        {"max", Type::Integer, "2147483647"},
        {"min", Type::Integer, "-2147483648"},
        {"retyped", Type::Boolean, "true"},
        {"retyped1", Type::Boolean, "true"},
    };
    EXPECT_EQ(store().getAllEntries(), expected);
}

TEST_F(UserDefaultTest, ReadingAnotherTypeGivesTheDefaultAndALogLine) {
    // The text looks like a number, but the stored type decides, so the integer read gives its
    // default.
    store().setStringForKey("text", "12");
    store().setIntegerForKey("number", 1);
    LogCapture log;
    EXPECT_EQ(store().getIntegerForKey("text", -4), -4);
    EXPECT_FALSE(store().getBoolForKey("number", false));
    EXPECT_EQ(store().getStringForKey("number", "d"), "d");
    EXPECT_EQ(log.count("\"text\""), 1);
    EXPECT_EQ(log.count("\"number\""), 2);

    // A value written by someone else outside the 32-bit range is not silently truncated.
    reopen();
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    // 4294967296 is 2 to the power 32; its low 32 bits are zero, so a truncated read would give 0
    // instead of the default 9.
    sqlite3_exec(db, "UPDATE user_default SET value = 4294967296 WHERE key = 'number'", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    EXPECT_EQ(store().getIntegerForKey("number", 9), 9);
}

TEST_F(UserDefaultTest, AWriteSurvivesAKillRightAfterTheSetterReturns) {
    runAndKill([] {
        UserDefault::getInstance().setIntegerForKey("stars", 5);
        UserDefault::getInstance().setStringForKey("found", "1.0000000|2.0000000");
    });
    EXPECT_EQ(store().getIntegerForKey("stars"), 5);
    EXPECT_EQ(store().getStringForKey("found"), "1.0000000|2.0000000");
}

TEST_F(UserDefaultTest, BatchIsAllOrNothing) {
    // before is 1 in the file when the batch opens. The kill inside it must undo the change to 2
    // together with a and b.
    runAndKill([] {
        UserDefault::getInstance().setIntegerForKey("before", 1);
        UserDefault::Batch batch;
        UserDefault::getInstance().setIntegerForKey("a", 1);
        UserDefault::getInstance().setIntegerForKey("before", 2);
        UserDefault::getInstance().setStringForKey("b", "x");
        ::raise(SIGKILL); // inside the batch
    });
    EXPECT_EQ(store().getIntegerForKey("before"), 1);
    EXPECT_FALSE(store().hasKey("a"));
    EXPECT_FALSE(store().hasKey("b"));

    {
        UserDefault::Batch outer;
        {
            UserDefault::Batch inner;
            store().setIntegerForKey("a", 3);
        }
        // The inner end commits nothing; the batch's own reads see its writes.
        EXPECT_EQ(peek("a"), "<absent>");
        EXPECT_EQ(store().getIntegerForKey("a"), 3);
        store().setIntegerForKey("c", 4);
    }
    EXPECT_EQ(peek("a"), "3");
    EXPECT_EQ(peek("c"), "4");
    // A batch left open by purge() is committed, and its end later does not touch the next store.
    auto late = std::make_unique<UserDefault::Batch>();
    store().setIntegerForKey("d", 5);
    reopen();
    EXPECT_EQ(store().getIntegerForKey("d"), 5);
    // Ends a batch whose store is already gone. If it still counted for the new store, the write
    // of e could be held back; peek shows e in the file at once.
    late.reset();
    store().setIntegerForKey("e", 6);
    EXPECT_EQ(peek("e"), "6");
}

TEST_F(UserDefaultTest, CorruptFilesAreMovedAsideAndAFreshStoreStarts) {
    // Enough entries for several pages, so that cutting the file leaves a damaged database.
    for (int i = 0; i < 400; ++i) {
        store().setStringForKey("key" + std::to_string(i), std::string(40, 'v'));
    }
    reopen();
    const auto fullSize = fs::file_size(file());
    ASSERT_GT(fullSize, 3 * 4096u);

    std::mt19937 rng(7);
    std::string noise(8192, '\0');
    for (auto& c : noise) {
        c = static_cast<char>(rng());
    }
    struct Damage {
        const char* name;
        std::function<void(const std::string&)> apply;
    };
    // Half the size plus 100 bytes cuts through a page, not at a page boundary. The other two
    // cases replace the content with something that is not a database at all.
    const Damage cases[] = {
        {"truncated database", [&](const std::string& f) { fs::resize_file(f, fullSize / 2 + 100); }},
        {"random bytes",
         [&](const std::string& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << noise; }},
        {"text file",
         [&](const std::string& f) { std::ofstream(f, std::ios::trunc) << "[level]\nstars=3\n"; }},
    };
    int n = 0;
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.name);
        // The first case damages the file with 400 entries; later ones damage the small store left
        // by the recovery before. Either way the store is closed before damage.apply runs.
        if (n > 0) {
            store().setStringForKey("key0", "fresh");
            reopen();
        }
        damage.apply(file());
        const auto damagedSize = fs::file_size(file());
        LogCapture log;
        store().setIntegerForKey("after", 42);
        ++n;
        // Files set aside earlier stay, so the number rises from .corrupt-1 to .corrupt-3.
        const std::string aside = file() + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(log.count(file(), "corrupt", aside), 1);
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(fs::file_size(aside), damagedSize);
        EXPECT_TRUE(store().isPersistent());
        // Nothing is salvaged: recovery starts an empty store and then makes the write that met
        // the damage.
        EXPECT_FALSE(store().hasKey("key1"));
        reopen();
        EXPECT_EQ(store().getIntegerForKey("after"), 42);
    }
}

TEST_F(UserDefaultTest, CorruptionFoundByALaterStatementIsRecovered) {
    store().setIntegerForKey("kept", 1);
    // Damage the schema behind the open connection's back; its next statement sees it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // writable_schema permits editing sqlite_master, and the edit leaves a CREATE statement cut
    // off at its bracket. Changing schema_version makes the open connection read the schema again
    // at its next statement; with its cached copy it would not notice.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "PRAGMA writable_schema=ON;"
                     "UPDATE sqlite_master SET sql='CREATE TABLE user_default(' WHERE name='user_default';"
                     "PRAGMA schema_version=99;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    // The setter that meets the damage must still succeed, now in the fresh store.
    store().setIntegerForKey("written", 2);
    EXPECT_EQ(log.count(file(), "corrupt", ".corrupt-1"), 1);
    EXPECT_TRUE(fs::exists(file() + ".corrupt-1"));
    EXPECT_EQ(store().getIntegerForKey("written"), 2);
    reopen();
    EXPECT_EQ(store().getIntegerForKey("written"), 2);
    EXPECT_FALSE(store().hasKey("kept"));
}

TEST_F(UserDefaultTest, UnwritableLocationFallsBackToMemory) {
    std::ofstream(m_tmp / "plainfile") << "x";
    // Two ways to be unwritable: a parent that is a plain file, so the folder cannot be made, and
    // a folder that has the store file's name.
    const fs::path cases[] = {m_tmp / "plainfile/spotdiff", m_dir};
    fs::create_directories(m_dir / UserDefault::kFileName); // a folder where the file should be
    for (const auto& dir : cases) {
        SCOPED_TRACE(dir.string());
        UserDefault::purge();
        UserDefault::setStoreDirectory(dir.string());
        LogCapture log;
        store().setIntegerForKey("session", 3);
        EXPECT_FALSE(store().isPersistent());
        EXPECT_EQ(store().getStorePath(), "");
        EXPECT_EQ(store().getIntegerForKey("session"), 3);
        EXPECT_EQ(log.count("in-memory store"), 1);
    }
}

TEST_F(UserDefaultTest, ReadOnlyFileStaysReadableInMemory) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    store().setIntegerForKey("old", 8);
    reopen();
    // File and folder both lose write access, so neither the database nor a journal beside it can
    // be written. Reading goes on from the file's values, and new ones are kept for the session.
    fs::permissions(file(), fs::perms::owner_read);
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    EXPECT_EQ(store().getIntegerForKey("old"), 8);
    store().setIntegerForKey("new", 9);
    EXPECT_EQ(store().getIntegerForKey("new"), 9);
    EXPECT_FALSE(store().isPersistent());
    EXPECT_GE(log.count("memory"), 1);
}

TEST_F(UserDefaultTest, FolderAndFilesAreOwnerOnly) {
    // With a umask of 0 the modes below come from the store's own choice and not from the process
    // settings.
    const mode_t old = ::umask(0);
    store().setIntegerForKey("k", 1);
    ::umask(old);
    auto mode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(m_dir), 0700u);
    EXPECT_EQ(mode(m_dir.parent_path()), 0700u);
    EXPECT_EQ(mode(file()), 0600u);
    // The journal exists while the store is open, and it holds values too, so it needs the same
    // mode.
    ASSERT_TRUE(fs::exists(file() + "-wal"));
    EXPECT_EQ(mode(file() + "-wal"), 0600u);
}

TEST_F(UserDefaultTest, DefaultFolderFollowsTheXdgRules) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, since setenv and unsetenv may invalidate what getenv returned.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    UserDefault::setStoreDirectory("");

    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/p", 1);
    EXPECT_EQ(UserDefault::storeDirectory(), "/xdg/data/spotdiff");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME counts as unset, so the path falls back to HOME/.local/share.
    EXPECT_EQ(UserDefault::storeDirectory(), "/home/p/.local/share/spotdiff");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDefault::storeDirectory(), "/home/p/.local/share/spotdiff");
    UserDefault::setStoreDirectory("/override");
    EXPECT_EQ(UserDefault::storeDirectory(), "/override");

    // The old pointers serve as null checks here. A variable that was not set is removed again,
    // not left empty.
    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

// A find as the game stores it: the star number read and raised inside the batch, and both found
// lists grown by one entry.
void storeFind(int n) {
    UserDefault& s = UserDefault::getInstance();
    // Lives until the function returns, so the three writes commit together or not at all.
    UserDefault::Batch batch;
    s.setIntegerForKey("stars", s.getIntegerForKey("stars") + 1);
    // With n = 2, "0|1|" becomes "0|1|2|".
    s.setStringForKey("x", s.getStringForKey("x") + std::to_string(n) + "|");
    s.setStringForKey("y", s.getStringForKey("y") + std::to_string(n) + "|");
}

int entries(const std::string& list) {
    // An entry ends in a bar, so "0|1|2|" counts 3 and an empty list 0.
    return static_cast<int>(std::count(list.begin(), list.end(), '|'));
}

// Stars, both lists and the count of finds agree.
::testing::AssertionResult agrees(int finds) {
    UserDefault& s = UserDefault::getInstance();
    const int stars = s.getIntegerForKey("stars");
    const int xs = entries(s.getStringForKey("x")), ys = entries(s.getStringForKey("y"));
    if (stars == finds && xs == finds && ys == finds) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "finds " << finds << ", stars " << stars << ", lists " << xs << "/" << ys;
}

class StoreFaultTest : public UserDefaultTest {
protected:
    void SetUp() override {
        UserDefaultTest::SetUp();
        // No waiting time between attempts, so saving can resume as soon as the fault is cleared.
        // In the listener below, false means saving has paused and true that it has resumed.
        UserDefault::setRetryInterval(std::chrono::milliseconds(0));
        UserDefault::setSavingListener([this](bool saving) { (saving ? m_resumed : m_paused)++; });
    }
    // The store closes while the fault layer it may be using is still there.
    void TearDown() override { UserDefault::purge(); }

    static constexpr int kFinds = 6;
    FaultVfs m_vfs;
    int m_paused = 0;
    int m_resumed = 0;
};

// Six finds under a fault that comes and goes; during the run and after a restart with the fault
// gone, every find is there and stars and lists agree. Each fault pauses saving at most once, with
// one log line, and saving resumes once it passes.
TEST_F(StoreFaultTest, EveryFindSurvivesTransientFaults) {
    struct Fault {
        std::string name;
        // Called before find `i` (and with i == kFinds before the restart).
        std::function<void(FaultVfs&, int i)> at;
        bool pauses = true;
    };
    // A clean run on a store that already exists, counting its writes.
    store().setIntegerForKey("launches", 1);
    reopen();
    // The sweep below starts at 1; 0 is for this run, which fails nothing and counts.
    m_vfs.failWritesFrom(0);
    for (int i = 0; i < kFinds; ++i) {
        storeFind(i);
    }
    const int writes = m_vfs.writesSeen();
    ASSERT_GT(writes, kFinds);

    std::vector<Fault> faults;
    // One fault per write of the clean run. The disk fills at write k and has space again before
    // find 4, so finds 4 and 5 must bring the earlier ones along.
    for (int k = 1; k <= writes; ++k) {
        faults.push_back({"disk full from write " + std::to_string(k), [k](FaultVfs& vfs, int i) {
                              if (i == 0) {
                                  vfs.failWritesFrom(k);
                              } else if (i == 4) {
                                  vfs.clear();
                              }
                          }});
    }
    // Opens fail from the start (the store reopened) until the fourth find.
    auto opensFail = [](int rc) {
        // rc is taken by value, because the returned function runs after this call has ended.
        return [rc](FaultVfs& vfs, int i) {
            if (i == 0) {
                vfs.failOpens(rc);
                UserDefault::purge();
            } else if (i == 3) {
                vfs.clear();
            }
        };
    };
    faults.push_back({"I/O error on open", opensFail(SQLITE_IOERR)});
    faults.push_back({"read-only folder", opensFail(SQLITE_CANTOPEN)});
    faults.push_back({"I/O error on commit", [](FaultVfs& vfs, int i) {
                          if (i == 2) {
                              // In write-ahead mode a commit goes to the journal, and the main
                              // file is written at a checkpoint. Failing one target at a time
                              // separates the two.
                              vfs.failWritesFrom(1, SQLITE_IOERR_WRITE, FaultVfs::Target::Journal);
                          } else if (i == 4) {
                              vfs.clear();
                          }
                      }});
    faults.push_back({"I/O error on checkpoint",
                      [](FaultVfs& vfs, int i) {
                          // Closing the store checkpoints it; with the main file failing, the
                          // finds must remain in the journal for the next open. No pause is
                          // allowed.
                          if (i == kFinds) {
                              vfs.failWritesFrom(1, SQLITE_IOERR_WRITE, FaultVfs::Target::MainFile);
                              UserDefault::purge();
                          }
                      },
                      false});
    // A short lock is to be waited out without a pause. The 10 s lock below may pause saving and
    // ends through advance(), before find 4.
    faults.push_back({"lock held 1 s",
                      [](FaultVfs& vfs, int i) {
                          if (i == 2) {
                              vfs.holdLockFor(1.0);
                          }
                      },
                      false});
    faults.push_back({"lock held 10 s", [](FaultVfs& vfs, int i) {
                          if (i == 2) {
                              vfs.holdLockFor(10.0);
                          } else if (i == 4) {
                              vfs.advance(10.0);
                          }
                      }});
    faults.push_back({"second copy writing between finds",
                      [this](FaultVfs&, int i) {
                          // The other connection raises stars and adds one entry to both lists in
                          // one transaction, so the values still agree but are one higher than
                          // this store last saw. A store relying on remembered values would
                          // overwrite them.
                          if (i == 1 || i == 3) {
                              sqlite3* other = nullptr;
                              sqlite3_open(file().c_str(), &other);
                              sqlite3_busy_timeout(other, 1000);
                              sqlite3_exec(
                                  other,
                                  "BEGIN IMMEDIATE;"
                                  "UPDATE user_default SET value = value + 1 WHERE key = 'stars';"
                                  "UPDATE user_default SET value = value || 'o|' WHERE key IN ('x', 'y');"
                                  "COMMIT;",
                                  nullptr, nullptr, nullptr);
                              sqlite3_close(other);
                          }
                      },
                      false});

    int disagreements = 0, lost = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // The fault goes first, so that closing and rebuilding work normally. The store is then
        // made with one value and closed, as in the counted run, and the counters are reset after
        // that.
        m_vfs.clear();
        reopen();
        fs::remove_all(m_dir);
        store().setIntegerForKey("launches", 1);
        reopen();
        m_paused = m_resumed = 0;
        const bool copies = fault.name.starts_with("second");
        LogCapture log;
        for (int i = 0; i < kFinds; ++i) {
            fault.at(m_vfs, i);
            storeFind(i);
            // For the second copy: 1 after find 0, 3 after find 1, 4 after find 2, 6 after find 3
            // and 8 after find 5.
            const int expected = i + 1 + (copies ? (i >= 3 ? 2 : i >= 1 ? 1 : 0) : 0);
            // agrees() reads through the store while the fault may still be active, so memory has
            // to answer correctly as well.
            if (const auto ok = agrees(expected); !ok) {
                ADD_FAILURE() << ok.message() << " after find " << i;
                ++disagreements;
                break;
            }
        }
        fault.at(m_vfs, kFinds);
        const int total = kFinds + (copies ? 2 : 0);
        EXPECT_TRUE(agrees(total));
        m_vfs.clear();
        reopen();
        EXPECT_TRUE(agrees(total)) << "after the restart";
        lost += std::max(0, total - entries(store().getStringForKey("x")));
        EXPECT_EQ(store().getIntegerForKey("launches"), 1);
        EXPECT_TRUE(store().isPersistent());
        const int paused = log.count("keeping values in an in-memory store");
        // At most one, not exactly one: a write fault with a high k may not be reached before it
        // is cleared.
        EXPECT_LE(paused, 1);
        EXPECT_EQ(m_paused, paused);
        EXPECT_EQ(log.count("UserDefault: saving to"), m_resumed);
        if (!fault.pauses) {
            EXPECT_EQ(paused, 0);
        }
    }
    std::printf("store fault table: %zu faults, %d lost finds, %d disagreements\n", faults.size(), lost,
                disagreements);
    EXPECT_EQ(lost, 0);
}

// Going to the background while the disk is full keeps the writes memory holds; they reach the file
// once it has space again.
TEST_F(StoreFaultTest, SuspendingWhileSavingIsPausedKeepsTheUnsavedWrites) {
    store().setIntegerForKey("a", 1);
    m_vfs.failWritesFrom(1);
    store().setIntegerForKey("b", 2);
    ASSERT_TRUE(store().isSavingPaused());
    // The disk is still full here and the file lacks b, so suspend() must not let go of the copy
    // in memory.
    UserDefault::suspend();
    EXPECT_EQ(store().getIntegerForKey("b"), 2);
    m_vfs.clear();
    UserDefault::suspend();
    EXPECT_TRUE(store().isPersistent());
    EXPECT_EQ(store().getIntegerForKey("b"), 2);
    EXPECT_EQ(store().getIntegerForKey("a"), 1);
}

// A disk full at start: the store in memory starts from what the file holds.
TEST_F(StoreFaultTest, FallbackStartsFromTheReadableFile) {
    store().setIntegerForKey("stars", 3);
    store().setStringForKey("x", "1|2|3|");
    reopen();
    m_vfs.failOpens(SQLITE_FULL);
    EXPECT_EQ(store().getIntegerForKey("stars"), 3);
    EXPECT_EQ(store().getStringForKey("x"), "1|2|3|");
    EXPECT_FALSE(store().isPersistent());
    // Several uses follow the failed open, yet saving paused once.
    EXPECT_EQ(m_paused, 1);
}

// Files that are not ours to write are left byte for byte as they are, and what can be read of
// them is read.
TEST_F(StoreFaultTest, OtherLayoutsAndLinksAreNeverWritten) {
    const fs::path outside = m_tmp / "elsewhere.sqlite";
    // Writes through plain SQLite, past the store, so the file gets exactly this layout.
    auto sqlFile = [](const fs::path& path, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        // Empty when there is no file to compare; then the test checks that none was created.
        fs::path untouched;
        bool link;
        int stars; // as read back
    };
    // A layout the store accepts, so in the cases that use it the link is the reason for refusing.
    const std::string ours =
        "CREATE TABLE user_default(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
        "INSERT INTO user_default VALUES('stars', 'integer', 2);";
    // stars shows how far reading goes: 2 where the main file is in place with a value, 0 where
    // there is no value column or the store file itself is a link, even one to a good store.
    const Case cases[] = {
        {"an added NOT NULL column",
         [&] {
             sqlFile(file(),
                     "CREATE TABLE user_default(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value,"
                     " stamp INTEGER NOT NULL);"
                     "INSERT INTO user_default VALUES('stars', 'integer', 2, 7);");
         },
         file(), false, 2},
        {"a missing type column",
         [&] {
             sqlFile(file(), "CREATE TABLE user_default(key TEXT PRIMARY KEY NOT NULL, value);"
                             "INSERT INTO user_default VALUES('stars', 2);");
         },
         file(), false, 2},
        {"a missing value column",
         [&] { sqlFile(file(), "CREATE TABLE user_default(key TEXT PRIMARY KEY, type TEXT);"); }, file(),
         false, 0},
        {"a link to a store elsewhere",
         [&] {
             sqlFile(outside, ours.c_str());
             // Wide permissions make any tightening through the link show up in the comparison
             // below.
             fs::permissions(outside, fs::perms::all);
             fs::create_symlink(outside, file());
         },
         outside, true, 0},
        {"a link to nothing", [&] { fs::create_symlink(outside, file()); }, {}, true, 0},
        {"a linked journal",
         [&] {
             sqlFile(file(), ours.c_str());
             std::ofstream(outside) << "x";
             fs::create_symlink(outside, file() + "-wal");
         },
         outside, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        fs::remove_all(m_dir);
        fs::remove(outside);
        fs::create_directories(m_dir);
        c.make();
        const std::string before = c.untouched.empty() ? "" : bytes(c.untouched);
        const auto modeBefore = c.untouched.empty() ? fs::perms::none : fs::status(c.untouched).permissions();
        LogCapture log;
        EXPECT_EQ(store().getIntegerForKey("stars"), c.stars);
        store().setIntegerForKey("stars", 5);
        EXPECT_EQ(store().getIntegerForKey("stars"), 5);
        EXPECT_FALSE(store().isPersistent());
        EXPECT_EQ(log.count("leaving it untouched"), 1);
        // Closes first, so that a write made on closing would show up too.
        reopen();
        if (c.untouched.empty()) {
            EXPECT_FALSE(fs::exists(outside));
        } else {
            EXPECT_TRUE(bytes(c.untouched) == before);
            if (c.link) {
                EXPECT_EQ(fs::status(c.untouched).permissions(), modeBefore);
            }
        }
        // Refusing a file is not a passing fault, so the listener hears no pause.
        EXPECT_EQ(m_paused, 0);
    }
}

// A linked home or data folder (a second disk, an image-based system) is an ordinary place for the
// store: only the store file and its companions may not be links.
TEST_F(UserDefaultTest, LinkedFoldersOnTheWayKeepProgress) {
    fs::create_directories(m_tmp / "disk2/home");
    fs::create_directory_symlink(m_tmp / "disk2/home", m_tmp / "home");
    UserDefault::setStoreDirectory((m_tmp / "home/.local/share/spotdiff").string());
    store().setIntegerForKey("stars", 3);
    EXPECT_TRUE(store().isPersistent());
    reopen();
    EXPECT_EQ(store().getIntegerForKey("stars"), 3);
    // Looks through the real path, to show that the file was created behind the link.
    EXPECT_TRUE(fs::is_regular_file(m_tmp / "disk2/home/.local/share/spotdiff" / UserDefault::kFileName));
}

// A store that never writes its file holds everything in memory: going to the background keeps it.
TEST_F(UserDefaultTest, SuspendingAStoreThatNeverWritesKeepsItsValues) {
    fs::create_directories(m_dir);
    // A link in place of the store file makes the store keep to memory, without a disk fault.
    fs::create_symlink(m_tmp / "elsewhere.sqlite", file());
    store().setIntegerForKey("stars", 4);
    ASSERT_FALSE(store().isPersistent());
    UserDefault::suspend();
    EXPECT_EQ(store().getIntegerForKey("stars"), 4);
}

// Closing leaves the whole store in the main file: a copy of that file alone holds every value.
TEST_F(UserDefaultTest, TheJournalOfAReopenedStoreStartsWithoutChangingItsValues) {
    store().setIntegerForKey("level", 7);
    store().setBoolForKey("in_game", false);
    for (int round = 0; round < 3; ++round) {
        // Closed and checkpointed: the next open starts a fresh journal beside its first writes.
        reopen();
        // Rounds start by writing a value that is stored already. in_game goes true, false, true
        // over the three, and round ends at 2, as expected below.
        store().setIntegerForKey("level", 7);
        store().setBoolForKey("in_game", round % 2 == 0);
        store().setIntegerForKey("round", round);
    }
    reopen();
    const std::vector<UserDefault::Entry> expected = {
        {"in_game", Type::Boolean, "true"},
        {"level", Type::Integer, "7"},
        {"round", Type::Integer, "2"},
    };
    EXPECT_EQ(store().getAllEntries(), expected);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    // The store must not leave a mark in this header field, which is 0 in a new database.
    EXPECT_EQ(sqlite3_column_int(version, 0), 0);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

TEST_F(UserDefaultTest, ClosingCheckpointsIntoTheMainFile) {
    // The folder and a leftover -shm file exist beforehand, open to everyone. The store has to
    // narrow these too, not just what it creates.
    const mode_t old = ::umask(0);
    fs::create_directories(m_dir);
    fs::permissions(m_dir, fs::perms::all);
    std::ofstream(file() + "-shm").put('\0');
    fs::permissions(file() + "-shm", fs::perms::all);
    store().setIntegerForKey("stars", 4);
    ::umask(old);
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(m_dir), fs::perms::owner_all);
    EXPECT_EQ(mode(file() + "-shm"), fs::perms::owner_read | fs::perms::owner_write);
    reopen();
    // The journal may be gone or empty after closing; either way nothing is left in it.
    EXPECT_FALSE(fs::exists(file() + "-wal") && fs::file_size(file() + "-wal") > 0);
    const fs::path copy = m_tmp / "copy.sqlite";
    fs::copy_file(file(), copy);
    UserDefault::setStoreDirectory(m_tmp.path().string());
    // Put in place before the next store() call opens the new folder. No journal comes along, so
    // stars = 4 has to come from the main file.
    fs::rename(copy, m_tmp / UserDefault::kFileName);
    EXPECT_EQ(store().getIntegerForKey("stars"), 4);
}

} // namespace
