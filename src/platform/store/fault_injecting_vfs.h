#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

namespace detail {
struct FaultInjectingVfsState;
}

/// A SQLite VFS for tests: every call goes to the default VFS, but it can be told to let N writes, syncs
/// and truncations pass and fail the following ones, as a full or failing disk does. It is registered
/// under Name() while it lives; open a store through it with SqliteStore::Open(path, vfs.Name()).
/// Its fault counts may be reached from a store's checkpointer thread; it is set up from one thread, and
/// every store opened through it must be closed before it is destroyed.
class FaultInjectingVfs {
public:
    enum class Fault { IoError, DiskFull };

    /// Registers the VFS (never as the default) under `name`, which must not be registered yet.
    explicit FaultInjectingVfs(std::string name = "oilport-faults");
    /// Unregisters the VFS.
    ~FaultInjectingVfs();

    FaultInjectingVfs(const FaultInjectingVfs&) = delete;
    FaultInjectingVfs& operator=(const FaultInjectingVfs&) = delete;

    /// The name to open files through.
    const std::string& Name() const;

    /// Lets the next `passCount` operations succeed, then fails `failCount` of them (every one while
    /// negative) with `fault`, then lets the rest succeed.
    void FailAfter(int passCount, int failCount = -1, Fault fault = Fault::IoError);
    /// Lets every operation succeed again.
    void Heal();

    /// Calls `hook` before every write to a database file itself, not its log or journal: in write-ahead-log
    /// mode only checkpoints write there. Set it before opening a store through this VFS.
    void OnDatabaseWrite(std::function<void()> hook);

    /// Operations failed since construction.
    int FailuresInjected() const;

private:
    std::unique_ptr<detail::FaultInjectingVfsState> mState;
};

}  // namespace platform
