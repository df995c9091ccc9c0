#pragma once

// A SQLite VFS that wraps the platform's and becomes the default for its lifetime, so every store
// connection goes through it. It injects the faults of real devices on demand: writes that fail
// from the n-th one on (a disk that fills), opens that fail, writes to the journal or to the main
// file that fail (a commit, a checkpoint), and a write lock another program holds until a virtual
// time. Sleeps of the busy handler advance that virtual time instead of the wall clock, so a lock
// held for ten seconds costs no waiting. It can also kill the process with SIGKILL at the n-th
// write or sync, to aim a kill inside the store's write path.

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <string>

namespace spotdiff::testing {

class FaultVfs {
public:
    enum class Target { Any, Journal, MainFile };

    FaultVfs() {
        s_self = this;
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = "fault";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
        m_vfs.pAppData = this;
        m_vfs.xOpen = &FaultVfs::open;
        m_vfs.xSleep = &FaultVfs::sleep;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;
    ~FaultVfs() {
        sqlite3_vfs_register(m_real, 1);
        sqlite3_vfs_unregister(&m_vfs);
        s_self = nullptr;
    }

    // Every write to `target` from the n-th one counted from now (1 = the next) fails with `rc`.
    void failWritesFrom(int n, int rc = SQLITE_FULL, Target target = Target::Any) {
        m_writes = 0;
        m_failFrom = n;
        m_writeRc = rc;
        m_writeTarget = target;
    }
    // The n-th write or sync of any file from now (1 = the next) kills the process; 0 never does.
    void killAt(int n) {
        m_syscalls = 0;
        m_killAt = n;
    }
    // Writes and syncs seen since the last killAt().
    int writesAndSyncs() const { return m_syscalls; }
    // Read-write opens of a main database file fail with `rc` while set (read-only ones pass, so the
    // file stays readable); 0 clears.
    void failOpens(int rc) { m_openRc = rc; }
    // Another program holds the write lock until `seconds` of virtual time from now.
    void holdLockFor(double seconds) { m_lockedUntil = m_now + seconds; }
    void advance(double seconds) { m_now += seconds; }
    // Ends every fault: space and the lock come back.
    void clear() {
        m_failFrom = 0;
        m_openRc = 0;
        m_lockedUntil = 0.0;
    }
    int writesSeen() const { return m_writes; }
    double now() const { return m_now; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool journal;
        bool main;
    };

    static FaultVfs& self() { return *s_self; }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static bool endsWith(const char* name, const char* suffix) {
        const std::size_t n = std::strlen(name), m = std::strlen(suffix);
        return n >= m && std::strcmp(name + n - m, suffix) == 0;
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultVfs& me = *static_cast<FaultVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        f->journal = name && (endsWith(name, "-wal") || endsWith(name, "-journal"));
        if (me.m_openRc != 0 && f->main && (flags & SQLITE_OPEN_READWRITE)) {
            return me.m_openRc;
        }
        const int rc = me.m_real->xOpen(me.m_real, name, f->real, flags, outFlags);
        if (rc == SQLITE_OK && f->real->pMethods) {
            me.m_methods = *f->real->pMethods;
            me.m_methods.xClose = &FaultVfs::close;
            me.m_methods.xWrite = &FaultVfs::write;
            me.m_methods.xShmLock = f->real->pMethods->xShmLock ? &FaultVfs::shmLock : nullptr;
            me.m_realMethods = f->real->pMethods;
            wrapRest(me.m_methods);
            f->base.pMethods = &me.m_methods;
        }
        return rc;
    }

    // The calls passed straight through.
    static void wrapRest(sqlite3_io_methods& m) {
        m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), p, n, o);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) {
            self().countSyscall();
            return real(f)->pMethods->xSync(real(f), flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        if (m.iVersion >= 2) {
            m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
            };
            m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
        }
        if (m.iVersion >= 3) {
            // No memory-mapped reads: every page goes through xRead and xWrite.
            m.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
                *out = nullptr;
                return SQLITE_OK;
            };
            m.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
        }
    }

    static int close(sqlite3_file* file) {
        sqlite3_file* r = real(file);
        const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
        file->pMethods = nullptr;
        return rc;
    }

    static int write(sqlite3_file* file, const void* data, int n, sqlite3_int64 offset) {
        FaultVfs& me = self();
        me.countSyscall();
        const auto* f = reinterpret_cast<File*>(file);
        const bool targeted = me.m_writeTarget == Target::Any ||
                              (me.m_writeTarget == Target::Journal && f->journal) ||
                              (me.m_writeTarget == Target::MainFile && f->main);
        if (targeted && ++me.m_writes >= me.m_failFrom && me.m_failFrom > 0) {
            return me.m_writeRc;
        }
        return real(file)->pMethods->xWrite(real(file), data, n, offset);
    }

    void countSyscall() {
        if (++m_syscalls == m_killAt) {
            std::raise(SIGKILL);
        }
    }

    static int shmLock(sqlite3_file* file, int offset, int n, int flags) {
        FaultVfs& me = self();
        // Slot 0 of the WAL locks is the write lock.
        if (offset == 0 && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE) &&
            me.m_now < me.m_lockedUntil) {
            return SQLITE_BUSY;
        }
        return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
    }

    static int sleep(sqlite3_vfs* vfs, int microseconds) {
        static_cast<FaultVfs*>(vfs->pAppData)->m_now += microseconds / 1e6;
        return microseconds;
    }

    static inline FaultVfs* s_self = nullptr;
    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
    sqlite3_io_methods m_methods{};
    const sqlite3_io_methods* m_realMethods = nullptr;
    int m_writes = 0;
    int m_syscalls = 0;
    int m_killAt = 0;
    int m_failFrom = 0;
    int m_writeRc = SQLITE_FULL;
    Target m_writeTarget = Target::Any;
    int m_openRc = 0;
    double m_lockedUntil = 0.0;
    double m_now = 0.0;
};

} // namespace spotdiff::testing
