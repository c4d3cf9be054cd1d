#pragma once

#include <functional>

namespace platform {

class Log;
class MainThreadQueue;
class RemoteConfig;
class ServiceEventLog;
struct ScriptedRewardedOutcomes;

/// What the service fakes of one process share: where they record calls, where they log, the remote
/// values, the scripted rewarded outcomes and the queue they answer through. Everything outlives them.
struct FakeServiceContext {
    ServiceEventLog& events;
    Log& log;
    RemoteConfig& remote;
    /// The outcomes the script queued; looked up at each use, as the process may remake its statics.
    std::function<ScriptedRewardedOutcomes&()> rewardedOutcomes;
    /// The world's main-thread queue; null drops every answer.
    MainThreadQueue* queue = nullptr;
};

}  // namespace platform
