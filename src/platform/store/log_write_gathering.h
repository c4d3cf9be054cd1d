#pragma once

namespace platform {

/// The name of a SQLite VFS that passes every call to the VFS named `baseName` (null: the default one),
/// except writes to a write-ahead log: those it gathers in memory and hands on as a single write once the
/// last frame of a commit is in, or before anything else reads, syncs, sizes, cuts or closes the log. A
/// commit then costs one system call rather than two for every page it touches, and it is just as whole
/// on disk when the commit returns: a process killed before that has written none of it, or a part the
/// log's checksums leave out. A write that fails fails the call that hands it on, so the commit reports
/// it. Registered on first use for the rest of the process; the base VFS is looked up by name at each
/// use, so it may come and go (tests register theirs for a while).
const char* LogWriteGatheringVfs(const char* baseName);

}  // namespace platform
