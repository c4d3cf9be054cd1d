#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/scene/component.h"
#include "sdk/base_initializer.h"
#include "sdk/sdk_interfaces.h"
#include "sdk/tarn_app_configuration.h"

/// The root of the SDK: counts the session, gathers the modules from the "Initializers" templates,
/// registers the managers (defaults where none sits under it) and starts the modules in dependency
/// order. One per process: a core arriving with a later scene removes itself.
class TarnCore : public platform::Component {
public:
    static constexpr const char* kSessionCountKey = "tarn-sdk-session-count";
    static constexpr const char* kSessionTimeKey = "tarn-sdk-session-time";
    /// The resource folder whose templates are the modules, started in path order.
    static constexpr const char* kInitializersFolder = "Initializers";

    /// The active core of `process`, or null.
    static TarnCore* Instance(platform::Process& process);
    /// Its configuration, or null (none loaded, or no core).
    static const TarnAppConfiguration* Configuration(platform::Process& process);
    // The active core's managers; null without a core. Valid once its managers are registered.
    static IUIManager* UIManager(platform::Process& process);
    static IAnalyticsManager* AnalyticsManager(platform::Process& process);
    static IAdManager* AdManager(platform::Process& process);
    static IConsentManager* ConsentManager(platform::Process& process);
    static IRemoteConfigManager* RemoteConfigManager(platform::Process& process);

    /// Raised on the main thread each time a module finishes, with its key.
    platform::Signal<TarnModuleKey> ModuleInitialized;

    /// Sessions started on this store (read from the store each time; below 0 reads as 0, once warned).
    int32_t SessionCount();
    void SetSessionCount(int32_t count);
    /// Seconds of play over every session (a stored value that is no finite number, or negative, reads as 0).
    float TotalSessionTime();
    void SetTotalSessionTime(float seconds);

    /// Whether the module has finished; safe from any thread.
    bool IsModuleFinalized(TarnModuleKey moduleKey) const;
    const TarnAppConfiguration* LoadedConfiguration() const { return mAppConfiguration.Get(); }
    /// The managers in registration order.
    const std::vector<IManager*>& ActiveManagers() const { return mActiveManagers; }

    void OnCreate() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    struct Module {
        TarnModuleKey key;
        platform::Ref<BaseInitializer> initializer;
        platform::ScopedConnection finished;
    };

    /// The active core's manager held in `member`, or null without a core.
    template <class Manager>
    static Manager* ManagerOf(platform::Process& process, Manager* TarnCore::*member) {
        const TarnCore* core = Instance(process);
        return core ? core->*member : nullptr;
    }
    void StartUp();
    void GatherModules();
    void ReportUnstartable();
    void RegisterManagers();
    void StartReadyModules();
    void OnModuleFinished(BaseInitializer& initializer);
    template <class Interface, class Default, class... Args>
    Interface* FindOrMake(std::unique_ptr<Default>& owned, Args&&... args);
    void AddSessionTime();
    void LogSessionEvent(const char* eventId);

    bool mActive = false;
    platform::Ref<TarnAppConfiguration> mAppConfiguration;
    double mSessionStartTime = 0;
    bool mCountWarned = false;
    bool mTimeWarned = false;

    // The module instances, one per key, in gathering order.
    std::map<TarnModuleKey, Module> mActiveInitializers;
    // Per module, in insertion order, the dependencies that have not finished yet.
    std::vector<std::pair<TarnModuleKey, std::vector<TarnModuleKey>>> mInitializationMap;
    mutable std::recursive_mutex mInitializationMapLock;
    std::set<TarnModuleKey> mFinalizedInitializers;
    mutable std::recursive_mutex mFinalizedLock;

    std::vector<IManager*> mActiveManagers;
    std::vector<std::unique_ptr<IManager>> mOwnedManagers;
    IUIManager* mUIManager = nullptr;
    IAnalyticsManager* mAnalyticsManager = nullptr;
    IAdManager* mAdManager = nullptr;
    IConsentManager* mConsentManager = nullptr;
    IRemoteConfigManager* mRemoteConfigManager = nullptr;
};
