#pragma once

#include <functional>
#include <memory>

namespace platform {

class Log;
class MainThreadQueue;
class RemoteConfig;
class ServiceEventLog;
struct OutsideServices;
struct ScriptedRewardedOutcomes;

/// What a process owns and hands to the outside services it is made with: where they record calls,
/// where they log, the remote values, the scripted rewarded outcomes and the queue they answer through.
/// Everything outlives the services.
struct ServiceContext {
    ServiceEventLog& events;
    Log& log;
    RemoteConfig& remote;
    /// The outcomes the script queued; looked up at each use, as the process may remake its statics.
    std::function<ScriptedRewardedOutcomes&()> rewardedOutcomes;
    /// The world's main-thread queue; null drops every answer.
    MainThreadQueue* queue = nullptr;
};

/// The outside services of one process as its creator made them: the recording fakes headless, a front
/// end's own bindings elsewhere. The process owns it and tears it down after its world.
class ServiceProvider {
public:
    virtual ~ServiceProvider() = default;

    /// The interfaces the game uses; they live as long as the provider.
    virtual OutsideServices& Interfaces() = 0;
    /// Points every later answer at another queue; null (once the world is gone) drops them all. Called
    /// by the process only, never from inside a service's answer.
    virtual void SetQueue(MainThreadQueue* queue) = 0;
};

/// Makes a process's services from what the process owns; called once, inside the process's constructor,
/// after its world exists.
using ServiceFactory = std::function<std::unique_ptr<ServiceProvider>(const ServiceContext& context)>;

}  // namespace platform
