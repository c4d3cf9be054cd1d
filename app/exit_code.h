#pragma once

namespace app {

/// What the `oilport` program tells its caller; scripts outside the project rely on these numbers.
enum ExitCode : int {
    kExitOk = 0,
    /// `prefs get` of a key the store does not hold.
    kExitMissingKey = 1,
    /// `autoplay` that stalled or reached its time limit before the take-off.
    kExitNoTakeOff = 1,
    /// An unknown command or option, a missing or malformed option value.
    kExitUsage = 2,
    /// A bad scene, script, store, remote configuration, or a file that cannot be read or written.
    kExitBadData = 3,
};

}  // namespace app
