#include "platform/store/log_write_gathering.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace platform {

namespace {

// A log frame starts with a header of this size: the page number, then the file's size in pages after the
// commit for the last frame of a commit and zero for every other frame. SQLite writes the header and then
// the page, in two writes.
constexpr int kFrameHeaderBytes = 24;
// Gathered writes past this go on to the file: a frame's few pages fit many times, and a scene's first
// state, which may touch hundreds, costs a handful of writes.
constexpr std::size_t kGatherBytes = 64 * 1024;

struct GatheringVfs {
    sqlite3_vfs vfs{};
    std::string name;
    // Empty: the default VFS.
    std::string baseName;
};

sqlite3_vfs* BaseOf(sqlite3_vfs* vfs) {
    const auto& gathering = *static_cast<const GatheringVfs*>(vfs->pAppData);
    return sqlite3_vfs_find(gathering.baseName.empty() ? nullptr : gathering.baseName.c_str());
}

// A log file: what SQLite sees, followed in the same memory by the base VFS's own file.
struct alignas(8) LogFile {
    sqlite3_file file;
    sqlite3_file* real;
    std::vector<char>* pending;
    sqlite3_int64 pendingOffset;
    // The last write was the header of a commit's last frame: its page ends the commit.
    bool commitHeaderWritten;
};

LogFile& LogOf(sqlite3_file* file) {
    return *reinterpret_cast<LogFile*>(file);
}

int Flush(LogFile& log) {
    if (log.pending->empty()) {
        return SQLITE_OK;
    }
    const int code = log.real->pMethods->xWrite(log.real, log.pending->data(),
                                                static_cast<int>(log.pending->size()), log.pendingOffset);
    // Written or not, these bytes are done with: after a failure SQLite writes the frames again.
    log.pending->clear();
    log.commitHeaderWritten = false;
    return code;
}

int LogClose(sqlite3_file* file) {
    LogFile& log = LogOf(file);
    // Only frames of an unfinished commit can be left here, which nobody would read.
    Flush(log);
    const int code = log.real->pMethods ? log.real->pMethods->xClose(log.real) : SQLITE_OK;
    delete log.pending;
    log.pending = nullptr;
    return code;
}

int LogRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    LogFile& log = LogOf(file);
    if (const int code = Flush(log); code != SQLITE_OK) {
        return code;
    }
    return log.real->pMethods->xRead(log.real, out, amount, offset);
}

int LogWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    LogFile& log = LogOf(file);
    std::vector<char>& pending = *log.pending;
    const auto size = static_cast<std::size_t>(amount);
    // Only what follows on from the gathered bytes joins them; a frame written again in place goes alone.
    if (!pending.empty() && (offset != log.pendingOffset + static_cast<sqlite3_int64>(pending.size()) ||
                             pending.size() + size > kGatherBytes)) {
        if (const int code = Flush(log); code != SQLITE_OK) {
            return code;
        }
    }
    const bool endsCommit = log.commitHeaderWritten;
    if (size > kGatherBytes) {
        return log.real->pMethods->xWrite(log.real, data, amount, offset);
    }
    if (pending.empty()) {
        log.pendingOffset = offset;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    pending.insert(pending.end(), bytes, bytes + size);
    log.commitHeaderWritten = amount == kFrameHeaderBytes && (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
    return endsCommit ? Flush(log) : SQLITE_OK;
}

int LogTruncate(sqlite3_file* file, sqlite3_int64 size) {
    LogFile& log = LogOf(file);
    if (const int code = Flush(log); code != SQLITE_OK) {
        return code;
    }
    return log.real->pMethods->xTruncate(log.real, size);
}

int LogSync(sqlite3_file* file, int flags) {
    LogFile& log = LogOf(file);
    if (const int code = Flush(log); code != SQLITE_OK) {
        return code;
    }
    return log.real->pMethods->xSync(log.real, flags);
}

int LogFileSize(sqlite3_file* file, sqlite3_int64* size) {
    LogFile& log = LogOf(file);
    if (const int code = Flush(log); code != SQLITE_OK) {
        return code;
    }
    return log.real->pMethods->xFileSize(log.real, size);
}

int LogLock(sqlite3_file* file, int level) {
    sqlite3_file* real = LogOf(file).real;
    return real->pMethods->xLock(real, level);
}

int LogUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = LogOf(file).real;
    return real->pMethods->xUnlock(real, level);
}

int LogCheckReservedLock(sqlite3_file* file, int* reserved) {
    sqlite3_file* real = LogOf(file).real;
    return real->pMethods->xCheckReservedLock(real, reserved);
}

int LogFileControl(sqlite3_file* file, int op, void* arg) {
    LogFile& log = LogOf(file);
    if (const int code = Flush(log); code != SQLITE_OK) {
        return code;
    }
    return log.real->pMethods->xFileControl(log.real, op, arg);
}

int LogSectorSize(sqlite3_file* file) {
    sqlite3_file* real = LogOf(file).real;
    return real->pMethods->xSectorSize(real);
}

int LogDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = LogOf(file).real;
    return real->pMethods->xDeviceCharacteristics(real);
}

// A log is never mapped into memory nor given shared memory of its own: the first version is all it needs.
const sqlite3_io_methods kLogMethods = {
    1,
    LogClose,
    LogRead,
    LogWrite,
    LogTruncate,
    LogSync,
    LogFileSize,
    LogLock,
    LogUnlock,
    LogCheckReservedLock,
    LogFileControl,
    LogSectorSize,
    LogDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* base = BaseOf(vfs);
    file->pMethods = nullptr;
    if (!base || base->szOsFile + static_cast<int>(sizeof(LogFile)) > vfs->szOsFile) {
        return SQLITE_CANTOPEN;
    }
    // Everything but a log is the base VFS's file itself.
    if ((flags & SQLITE_OPEN_WAL) == 0) {
        return base->xOpen(base, name, file, flags, outFlags);
    }
    LogFile& log = LogOf(file);
    log.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(LogFile));
    log.real->pMethods = nullptr;
    const int code = base->xOpen(base, name, log.real, flags, outFlags);
    if (code != SQLITE_OK) {
        if (log.real->pMethods) {
            log.real->pMethods->xClose(log.real);
        }
        return code;
    }
    log.pending = new (std::nothrow) std::vector<char>();
    if (!log.pending) {
        log.real->pMethods->xClose(log.real);
        return SQLITE_NOMEM;
    }
    // Reserved once, so that no commit allocates.
    log.pending->reserve(kGatherBytes);
    log.pendingOffset = 0;
    log.commitHeaderWritten = false;
    file->pMethods = &kLogMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* base = BaseOf(vfs);
    return base ? base->xDelete(base, name, syncDir) : SQLITE_IOERR_DELETE;
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    sqlite3_vfs* base = BaseOf(vfs);
    return base ? base->xAccess(base, name, flags, result) : SQLITE_IOERR_ACCESS;
}

int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    sqlite3_vfs* base = BaseOf(vfs);
    return base ? base->xFullPathname(base, name, size, out) : SQLITE_CANTOPEN;
}

void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs* base = BaseOf(vfs);
    return base ? base->xDlOpen(base, name) : nullptr;
}

void DlError(sqlite3_vfs* vfs, int size, char* out) {
    if (sqlite3_vfs* base = BaseOf(vfs)) {
        base->xDlError(base, size, out);
    }
}

void (*DlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
    sqlite3_vfs* base = BaseOf(vfs);
    return base ? base->xDlSym(base, library, symbol) : nullptr;
}

void DlClose(sqlite3_vfs* vfs, void* library) {
    if (sqlite3_vfs* base = BaseOf(vfs)) {
        base->xDlClose(base, library);
    }
}

int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* base = BaseOf(vfs);
    return base ? base->xRandomness(base, size, out) : 0;
}

int Sleep(sqlite3_vfs* vfs, int microseconds) {
    sqlite3_vfs* base = BaseOf(vfs);
    return base ? base->xSleep(base, microseconds) : 0;
}

int CurrentTime(sqlite3_vfs* vfs, double* now) {
    sqlite3_vfs* base = BaseOf(vfs);
    return base ? base->xCurrentTime(base, now) : SQLITE_ERROR;
}

int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* base = BaseOf(vfs);
    return base && base->xGetLastError ? base->xGetLastError(base, size, out) : 0;
}

int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    sqlite3_vfs* base = BaseOf(vfs);
    if (base && base->iVersion >= 2 && base->xCurrentTimeInt64) {
        return base->xCurrentTimeInt64(base, now);
    }
    double days = 0.0;
    const int code = CurrentTime(vfs, &days);
    *now = static_cast<sqlite3_int64>(days * 86400000.0);
    return code;
}

}  // namespace

const char* LogWriteGatheringVfs(const char* baseName) {
    // Registered for good: a connection may hold one until the process ends.
    static std::mutex mutex;
    static auto* registered = new std::map<std::string, std::unique_ptr<GatheringVfs>>();
    const std::string key = baseName ? baseName : "";
    std::lock_guard lock(mutex);
    if (const auto found = registered->find(key); found != registered->end()) {
        return found->second->name.c_str();
    }
    sqlite3_vfs* base = sqlite3_vfs_find(baseName);
    if (!base) {
        return nullptr;
    }
    auto gathering = std::make_unique<GatheringVfs>();
    gathering->name = "oilport-gathered-log-" + (key.empty() ? std::string(base->zName) : key);
    gathering->baseName = key;
    sqlite3_vfs& vfs = gathering->vfs;
    vfs.iVersion = 2;
    // Room for the larger of the two shapes of file: a log with the base's file behind it.
    vfs.szOsFile = static_cast<int>(sizeof(LogFile)) + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = gathering->name.c_str();
    vfs.pAppData = gathering.get();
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
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) {
        return nullptr;
    }
    return registered->emplace(key, std::move(gathering)).first->second->name.c_str();
}

}  // namespace platform
