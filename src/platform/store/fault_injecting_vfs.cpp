/*
 * Wraps SQLite's default VFS in one that forwards its calls, but can make writes, truncations and
 * syncs fail on demand. The constructor registers a VFS whose pAppData points to the shared state;
 * Open puts that state and the parent's file into each file it opens, and the file methods reach
 * both from there. Write, Truncate and Sync first ask Next, which spends the pass count and then
 * the fail count under a mutex. FailAfter and Heal change those counts from outside while files
 * are open.
 */
#include "platform/store/fault_injecting_vfs.h"

#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace platform {

// Shared by the VFS and the files opened through it. SQLite keeps raw pointers into it, so it must
// stay at one address while registered.
struct detail::FaultInjectingVfsState {
    std::string name;
    sqlite3_vfs* parent = nullptr;
    sqlite3_vfs vfs{};
    int passCount = 0;
    int failCount = 0;
    FaultInjectingVfs::Fault fault = FaultInjectingVfs::Fault::IoError;
    int failuresInjected = 0;
    std::function<void()> onDatabaseWrite;
    // A store's checkpoints write through its VFS from a thread of their own.
    mutable std::mutex mutex;

    // Counts one operation that changes a file; returns the error it must fail with, or SQLITE_OK.
    int Next(int ioErrorCode) {
        std::lock_guard lock(mutex);
        // Zero means no fault is armed, and the pass count is then left alone.
        if (failCount == 0) {
            return SQLITE_OK;
        }
        // After FailAfter(2, 1) two operations pass here, the third fails and brings failCount to
        // 0, and the rest pass above.
        if (passCount > 0) {
            --passCount;
            return SQLITE_OK;
        }
        // A negative count is not decremented, so the failures go on until Heal or another
        // FailAfter.
        if (failCount > 0) {
            --failCount;
        }
        ++failuresInjected;
        return fault == FaultInjectingVfs::Fault::DiskFull ? SQLITE_FULL : ioErrorCode;
    }
};

namespace {

using State = detail::FaultInjectingVfsState;

// Our file wraps the parent's, which SQLite allocates right behind it (szOsFile covers both).
struct File {
    // Must stay the first member: SQLite hands back a pointer to it, which the methods below cast
    // to File.
    sqlite3_file base;
    State* state;
    sqlite3_file* real;
    // True for a main database file, whose writes call the hook.
    bool database;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}
State& StateOf(sqlite3_file* file) {
    return *reinterpret_cast<File*>(file)->state;
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // The hook runs before Next, so it is called even for a write that is then made to fail, and
    // without the mutex held, so it may itself call FailAfter or Heal.
    if (const auto& hook = StateOf(file).onDatabaseWrite; hook && reinterpret_cast<File*>(file)->database) {
        hook();
    }
    // An injected failure returns before the parent is called, so no byte of this write reaches
    // the file.
    if (const int code = StateOf(file).Next(SQLITE_IOERR_WRITE); code != SQLITE_OK) {
        return code;
    }
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    // With DiskFull a truncation reports SQLITE_FULL, as a write does; only Sync translates that
    // code.
    if (const int code = StateOf(file).Next(SQLITE_IOERR_TRUNCATE); code != SQLITE_OK) {
        return code;
    }
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    // A full disk shows up at the write; a sync fails as an I/O error either way.
    if (const int code = StateOf(file).Next(SQLITE_IOERR_FSYNC); code != SQLITE_OK) {
        return code == SQLITE_FULL ? SQLITE_IOERR_FSYNC : code;
    }
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* result) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), result);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, pages);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 tells SQLite
// that the shared-memory methods, which write-ahead logging uses, and the two fetch methods are
// present.
const sqlite3_io_methods kFileMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// The constructor stores the state in pAppData, which SQLite leaves to the VFS.
State& StateOf(sqlite3_vfs* vfs) {
    return *static_cast<State*>(vfs->pAppData);
}
sqlite3_vfs* Parent(sqlite3_vfs* vfs) {
    return StateOf(vfs).parent;
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    ours->state = &StateOf(vfs);
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    // SQLite sets this flag for main database files; logs, journals and temporary files carry
    // other flags and so do not call the hook.
    ours->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int code = Parent(vfs)->xOpen(Parent(vfs), name, ours->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open; the parent decides that.
    ours->base.pMethods = ours->real->pMethods ? &kFileMethods : nullptr;
    return code;
}
// Deletions, like opens, do not go through Next, so they neither use up the pass count nor fail by
// injection.
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return Parent(vfs)->xDelete(Parent(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    return Parent(vfs)->xAccess(Parent(vfs), name, flags, result);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Parent(vfs)->xFullPathname(Parent(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return Parent(vfs)->xDlOpen(Parent(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
    Parent(vfs)->xDlError(Parent(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
    return Parent(vfs)->xDlSym(Parent(vfs), library, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* library) {
    Parent(vfs)->xDlClose(Parent(vfs), library);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Parent(vfs)->xRandomness(Parent(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
    return Parent(vfs)->xSleep(Parent(vfs), microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* now) {
    return Parent(vfs)->xCurrentTime(Parent(vfs), now);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Parent(vfs)->xGetLastError(Parent(vfs), size, out);
}
// This member exists from version 2 of the VFS structure on, which the constructor requires of the
// parent.
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    return Parent(vfs)->xCurrentTimeInt64(Parent(vfs), now);
}

}  // namespace

FaultInjectingVfs::FaultInjectingVfs(std::string name) : mState(std::make_unique<State>()) {
    mState->name = std::move(name);
    // A null name asks SQLite for its default VFS.
    mState->parent = sqlite3_vfs_find(nullptr);
    if (mState->parent == nullptr || mState->parent->iVersion < 2) {
        throw std::runtime_error("FaultInjectingVfs: no default SQLite VFS of version 2 or later to wrap");
    }
    // SQLite looks a VFS up by name, so two under one name could not be told apart when opening a
    // file.
    if (sqlite3_vfs_find(mState->name.c_str()) != nullptr) {
        throw std::runtime_error("FaultInjectingVfs: the name '" + mState->name + "' is already registered");
    }
    sqlite3_vfs& vfs = mState->vfs;
    // Version 2 covers the members filled in below; the system-call members of version 3 are not
    // offered.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file. If File takes 32 and the parent asks for
    // 100, that is 132, with the parent's part starting at byte 32.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + mState->parent->szOsFile;
    vfs.mxPathname = mState->parent->mxPathname;
    // SQLite keeps this pointer, not a copy, so the name must not change while the VFS is
    // registered.
    vfs.zName = mState->name.c_str();
    vfs.pAppData = mState.get();
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // Registering comes last, when the members are filled in; a constructor that throws above
    // leaves nothing to unregister.
    sqlite3_vfs_register(&vfs, 0);
}

FaultInjectingVfs::~FaultInjectingVfs() {
    // Runs before mState is destroyed, so SQLite drops its pointer while the structure still
    // exists.
    sqlite3_vfs_unregister(&mState->vfs);
}

const std::string& FaultInjectingVfs::Name() const {
    return mState->name;
}

void FaultInjectingVfs::FailAfter(int passCount, int failCount, Fault fault) {
    // The three values change under one lock, so an operation on another thread cannot meet a new
    // count with an old fault.
    std::lock_guard lock(mState->mutex);
    mState->passCount = passCount;
    mState->failCount = failCount;
    mState->fault = fault;
}

void FaultInjectingVfs::Heal() {
    std::lock_guard lock(mState->mutex);
    // A leftover passCount does no harm: Next looks at failCount first, and FailAfter sets both.
    mState->failCount = 0;
}

void FaultInjectingVfs::OnDatabaseWrite(std::function<void()> hook) {
    // An empty function turns the hook off, since Write tests it before calling. No lock is taken
    // here or in Write.
    mState->onDatabaseWrite = std::move(hook);
}

int FaultInjectingVfs::FailuresInjected() const {
    std::lock_guard lock(mState->mutex);
    // A running total: neither FailAfter nor Heal resets it, so a test arming several faults
    // should compare differences.
    return mState->failuresInjected;
}

}  // namespace platform
