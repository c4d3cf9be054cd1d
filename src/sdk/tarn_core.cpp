/*
 * Brings the SDK up for a process and keeps its session figures. OnCreate claims the process's
 * single slot and runs StartUp, which counts the session, gathers module instances from the
 * templates, logs those that cannot start, registers the managers and then starts the modules that
 * wait for nothing. A finishing module comes back through OnModuleFinished, which strikes its key
 * from the waiting lists and scans them again, so the start is carried on from signal to signal.
 * The session count and play time live in the process's preferences and are read from there at
 * each use.
 */
#include "sdk/tarn_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "sdk/base_initializer.h"
#include "sdk/default_managers.h"
#include "sdk/tarn_app_configuration.h"

using platform::Process;

namespace {

// The active core of a process; a restart is a new process and so starts without one.
struct CoreStatics {
    platform::Ref<TarnCore> instance;
};

std::string JoinNames(const std::vector<TarnModuleKey>& keys) {
    std::string joined;
    for (const TarnModuleKey key : keys) {
        // The separator goes in front of a name once there is text before it, so one key gives
        // just its name and two give "AdManager, SocialWrapper".
        if (!joined.empty())
            joined += ", ";
        joined += ModuleKeyName(key);
    }
    return joined;
}

}  // namespace

std::string ModuleKeyName(TarnModuleKey key) {
    switch (key) {
        case TarnModuleKey::Custom:
            return "Custom";
        case TarnModuleKey::AdManager:
            return "AdManager";
        case TarnModuleKey::AnalyticsManager:
            return "AnalyticsManager";
        case TarnModuleKey::ConsentInitializer:
            return "ConsentInitializer";
        case TarnModuleKey::RemoteConfigManager:
            return "RemoteConfigManager";
        case TarnModuleKey::CrashAnalyticsWrapper:
            return "CrashAnalyticsWrapper";
        case TarnModuleKey::AttributionWrapper:
            return "AttributionWrapper";
        case TarnModuleKey::SocialWrapper:
            return "SocialWrapper";
        case TarnModuleKey::GameMetricsWrapper:
            return "GameMetricsWrapper";
    }
    // Reached by a value that matches no case above; it is written as its number so that log lines
    // still tell such keys apart.
    return std::to_string(static_cast<int32_t>(key));
}

TarnCore* TarnCore::Instance(Process& process) {
    return process.Statics<CoreStatics>().instance.Get();
}

const TarnAppConfiguration* TarnCore::Configuration(Process& process) {
    const TarnCore* core = Instance(process);
    return core ? core->LoadedConfiguration() : nullptr;
}

// Like the accessors below, it hands ManagerOf a pointer to the member to read. The member stays
// null until RegisterManagers has run, so a caller can get null while a core is already active.
IUIManager* TarnCore::UIManager(Process& process) {
    return ManagerOf(process, &TarnCore::mUIManager);
}

IAnalyticsManager* TarnCore::AnalyticsManager(Process& process) {
    return ManagerOf(process, &TarnCore::mAnalyticsManager);
}

IAdManager* TarnCore::AdManager(Process& process) {
    return ManagerOf(process, &TarnCore::mAdManager);
}

IConsentManager* TarnCore::ConsentManager(Process& process) {
    return ManagerOf(process, &TarnCore::mConsentManager);
}

IRemoteConfigManager* TarnCore::RemoteConfigManager(Process& process) {
    return ManagerOf(process, &TarnCore::mRemoteConfigManager);
}

int32_t TarnCore::SessionCount() {
    Process* process = GetProcess();
    if (!process)
        return 0;
    const int32_t count = process->Prefs().GetInt(kSessionCountKey, 0);
    if (count >= 0)
        return count;
    // The exchange sets the flag and returns its old value in one step, so each core logs this at
    // most once however often the count is read.
    if (!std::exchange(mCountWarned, true)) {
        GetLog().Warning(
            fmt::format("[TARN][CORE] Stored {} is {}, below 0; it is read as 0.", kSessionCountKey, count));
    }
    return 0;
}

void TarnCore::SetSessionCount(int32_t count) {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(kSessionCountKey, count);
}

float TarnCore::TotalSessionTime() {
    Process* process = GetProcess();
    if (!process)
        return 0.0f;
    const float seconds = process->Prefs().GetFloat(kSessionTimeKey, 0.0f);
    // NaN would stay NaN whatever is added to it.
    if (std::isfinite(seconds) && seconds >= 0.0f)
        return seconds;
    if (!std::exchange(mTimeWarned, true)) {
        GetLog().Warning(fmt::format("[TARN][CORE] Stored {} is {}, not a time of play; it is read as 0.",
                                     kSessionTimeKey, seconds));
    }
    return 0.0f;
}

void TarnCore::SetTotalSessionTime(float seconds) {
    if (Process* process = GetProcess())
        process->Prefs().SetFloat(kSessionTimeKey, seconds);
}

bool TarnCore::IsModuleFinalized(TarnModuleKey moduleKey) const {
    // Takes the lock of the finished set and not that of the waiting lists. StartReadyModules
    // holds the latter while modules run their StartInit, and a query from another thread need not
    // wait for that.
    const std::lock_guard lock(mFinalizedLock);
    return mFinalizedInitializers.contains(moduleKey);
}

void TarnCore::OnCreate() {
    Process* process = GetProcess();
    if (!process)
        return;
    CoreStatics& statics = process->Statics<CoreStatics>();
    // A surplus core returns before mActive is set, so its pause and quit callbacks do nothing and
    // cannot add play time or events a second time.
    if (TarnCore* active = statics.instance.Get(); active && active != this) {
        // The first core's managers, modules and session clock stay in force.
        GetWorld()->Destroy(this);
        return;
    }
    // The slot is filled before StartUp so that managers and modules can already reach the core
    // through Instance while they are being started.
    statics.instance = this;
    mActive = true;
    // The root of the hierarchy is kept, not the core's own object, because the core may sit below
    // other objects.
    GetWorld()->DontDestroyOnLoad(&GetTransform().Root().GetGameObject());
    StartUp();
}

void TarnCore::StartUp() {
    platform::World& world = *GetWorld();
    const int32_t count = SessionCount();
    // Raised before the NewSession event below, which therefore carries the number of the session
    // now starting. At the largest int32_t the count stays put, since adding 1 would overflow a
    // signed integer. A stored -5 is read as 0 and becomes 1.
    SetSessionCount(count < std::numeric_limits<int32_t>::max() ? count + 1 : count);

    mAppConfiguration = world.Assets().Load<TarnAppConfiguration>(TarnAppConfiguration::kPath);
    // A missing configuration is logged but does not stop the start; Configuration then returns
    // null and its callers have to cope with that.
    if (!mAppConfiguration) {
        GetLog().Error(
            "[TARN][CORE] No app configuration is found in the project. Please create one under the path "
            "\"Resources/TarnConfigs\" with the default name.");
    }
    {
        const std::lock_guard lock(mFinalizedLock);
        mFinalizedInitializers.clear();
    }
    // The order of the next steps matters. Modules are instantiated under the core first, so that
    // the search in RegisterManagers can find managers among them, and the managers are
    // initialized before a module starts and may use them.
    GatherModules();
    ReportUnstartable();
    RegisterManagers();
    for (IManager* manager : mActiveManagers)
        manager->Initialize();
    StartReadyModules();
    LogSessionEvent("NewSession");
    // Set last, so the time spent starting up is not counted as play.
    mSessionStartTime = world.GetClock().WallNow();
}

// Builds two structures that belong together: the instances by key, and the waiting lists in path
// order, which is the order StartReadyModules scans. Both get their entry in the same pass, which
// is why a key from the waiting lists can be looked up there without a check.
void TarnCore::GatherModules() {
    platform::World& world = *GetWorld();
    const std::lock_guard lock(mInitializationMapLock);
    mActiveInitializers.clear();
    mInitializationMap.clear();
    std::map<TarnModuleKey, std::string> pathOfKey;
    for (const std::string& path : world.Assets().TemplatePathsUnder(kInitializersFolder)) {
        const platform::GameObject* moduleTemplate = world.Assets().FindTemplate(path);
        const BaseInitializer* prototype = moduleTemplate->GetComponent<BaseInitializer>();
        if (!prototype) {
            GetLog().Warning(
                fmt::format("[TARN][CORE] The template {} holds no initializer; it is skipped.", path));
            continue;
        }
        GetLog().Info(fmt::format("[CORE] Found initializer: {} ({})", moduleTemplate->Name(),
                                  prototype->GetType().qualifiedName));
        // The key is read from the template, so a duplicate is dropped before an instance of it is
        // made. The first path with a key wins.
        const TarnModuleKey key = prototype->ModuleKey();
        if (const auto taken = mActiveInitializers.find(key); taken != mActiveInitializers.end()) {
            // Overwriting would orphan the first module half-way through its start.
            const BaseInitializer* first = taken->second.initializer.Get();
            GetLog().Error(
                fmt::format("[TARN][CORE] Modules {} ({}) and {} ({}) both have the key {}; {} is dropped.",
                            first ? first->GetGameObject().Name() : std::string("?"), pathOfKey[key],
                            moduleTemplate->Name(), path, ModuleKeyName(key), moduleTemplate->Name()));
            continue;
        }
        BaseInitializer* instance = world.Instantiate(*prototype, &GetTransform());
        // Nothing is recorded for a failed instance, so its key stays free for a later template.
        if (!instance)
            continue;
        pathOfKey[key] = path;
        // The connection stays empty here; StartReadyModules fills it just before the module
        // starts.
        mActiveInitializers.emplace(key, Module{key, instance, {}});
        mInitializationMap.emplace_back(key, instance->ModuleDependencies());
    }
}

// Reports and changes nothing. The modules named here stay unstarted because the keys they wait
// for are never struck from their lists. Without these messages such a module would show up merely
// as skipped in the scans.
void TarnCore::ReportUnstartable() {
    const std::lock_guard lock(mInitializationMapLock);
    const size_t count = mInitializationMap.size();
    std::map<TarnModuleKey, size_t> indexOf;
    for (size_t i = 0; i < count; ++i)
        indexOf[mInitializationMap[i].first] = i;

    // Dependencies nobody provides.
    for (const auto& [key, dependencies] : mInitializationMap) {
        for (const TarnModuleKey dependency : dependencies) {
            if (!indexOf.contains(dependency)) {
                GetLog().Error(fmt::format(
                    "[TARN][CORE] Module {} depends on {}, which no module provides; it will not start.",
                    ModuleKeyName(key), ModuleKeyName(dependency)));
            }
        }
    }

    // Cycles: modules that reach themselves, grouped with those they reach and that reach them back.
    std::vector<std::vector<bool>> reaches(count, std::vector<bool>(count, false));
    // For each module, walks along the dependencies and marks what it can reach. The starting
    // module is not marked at the outset, so its own cell turns true only when a path leads back
    // to it.
    for (size_t from = 0; from < count; ++from) {
        std::vector<size_t> open{from};
        while (!open.empty()) {
            const size_t at = open.back();
            open.pop_back();
            for (const TarnModuleKey dependency : mInitializationMap[at].second) {
                const auto found = indexOf.find(dependency);
                // Skipping what is already marked also ends the walk when the dependencies form a
                // circle.
                if (found == indexOf.end() || reaches[from][found->second])
                    continue;
                reaches[from][found->second] = true;
                open.push_back(found->second);
            }
        }
    }
    std::vector<bool> reported(count, false);
    for (size_t i = 0; i < count; ++i) {
        if (reported[i] || !reaches[i][i])
            continue;
        std::vector<TarnModuleKey> cycle;
        for (size_t j = i; j < count; ++j) {
            // Two modules are in the same group when each reaches the other. If AdManager and
            // SocialWrapper need each other and AnalyticsManager needs AdManager, the first two
            // are reported together; AnalyticsManager reaches both but not itself and is left out.
            // Starting at i is enough, as a group with an earlier member was reported at that
            // member.
            if (reaches[i][j] && reaches[j][i]) {
                reported[j] = true;
                cycle.push_back(mInitializationMap[j].first);
            }
        }
        if (cycle.size() == 1) {
            GetLog().Error(fmt::format("[TARN][CORE] Module {} depends on itself; it will not start.",
                                       ModuleKeyName(cycle.front())));
        } else {
            GetLog().Error(
                fmt::format("[TARN][CORE] Modules {} depend on each other in a cycle; they will not start.",
                            JoinNames(cycle)));
        }
    }
}

// A component found under the core takes precedence and leaves `owned` empty; otherwise a default
// is built from `args` and handed to the caller through `owned`. Either way the manager joins the
// active list, so the order of the calls is the order in which StartUp initializes them.
template <class Interface, class Default, class... Args>
Interface* TarnCore::FindOrMake(std::unique_ptr<Default>& owned, Args&&... args) {
    Interface* found = GetGameObject().GetComponentInChildren<Interface>();
    if (!found) {
        owned = std::make_unique<Default>(std::forward<Args>(args)...);
        found = owned.get();
    }
    mActiveManagers.push_back(found);
    return found;
}

void TarnCore::RegisterManagers() {
    const platform::LogWriter log = GetLog();
    // The locals keep the concrete type of each default, from which FindOrMake deduces what to
    // build. They are moved into the common list afterwards.
    std::unique_ptr<DummyUIManager> ui;
    std::unique_ptr<DummyAnalyticsManager> analytics;
    std::unique_ptr<DummyAdManager> ads;
    std::unique_ptr<NoConsentManager> consent;
    std::unique_ptr<DummyRemoteConfigManager> remote;
    mActiveManagers.clear();
    mUIManager = FindOrMake<IUIManager>(ui, log);
    mAnalyticsManager = FindOrMake<IAnalyticsManager>(analytics, log);
    mAdManager = FindOrMake<IAdManager>(ads, log);
    mConsentManager = FindOrMake<IConsentManager>(consent);
    mRemoteConfigManager = FindOrMake<IRemoteConfigManager>(remote);
    mOwnedManagers.clear();
    // Moving a unique_ptr leaves the object where it is, so the raw pointers stored above stay
    // valid. Defaults that were not needed are null and are left out.
    const auto keep = [this](auto made) {
        if (made)
            mOwnedManagers.push_back(std::move(made));
    };
    keep(std::move(ui));
    keep(std::move(analytics));
    keep(std::move(ads));
    keep(std::move(consent));
    keep(std::move(remote));
}

// Runs once from StartUp and again after each finish that leaves modules open. With AdManager
// listed first and waiting for AnalyticsManager, the first scan skips AdManager and starts
// AnalyticsManager; when that finishes, its key is erased and a new scan starts AdManager. A
// finish inside StartInit nests that scan in this one, which is why the lock must be recursive.
void TarnCore::StartReadyModules() {
    const std::lock_guard lock(mInitializationMapLock);
    // By index, re-reading each entry: a module finishing inside StartInit shortens the lists (never the
    // map).
    for (size_t i = 0; i < mInitializationMap.size(); ++i) {
        const TarnModuleKey key = mInitializationMap[i].first;
        const size_t open = mInitializationMap[i].second.size();
        if (open != 0) {
            GetLog().Info(fmt::format(
                "[TARN] Skipping module initialization {}. It has {} more dependencies to be initialized.",
                ModuleKeyName(key), open));
            continue;
        }
        Module& module = mActiveInitializers.at(key);
        BaseInitializer* initializer = module.initializer.Get();
        // Repeated scans meet modules that are still running or already done; the status check
        // keeps them from being started twice.
        if (!initializer || initializer->Status() != InitStatus::NotStarted)
            continue;
        GetLog().Info(fmt::format("[TARN] Starting initialization for {}", ModuleKeyName(key)));
        // Connected before StartInit, because a module may finish inside that call and its signal
        // would otherwise be missed.
        module.finished = initializer->ModuleInitialized.Connect(
            [this](BaseInitializer& finished) { OnModuleFinished(finished); });
        initializer->StartInit();
    }
}

void TarnCore::OnModuleFinished(BaseInitializer& initializer) {
    const TarnModuleKey key = initializer.ModuleKey();
    const auto found = mActiveInitializers.find(key);
    // Accepts the signal only from the instance registered for the key, so another initializer
    // with the same key cannot mark it finished.
    if (found == mActiveInitializers.end() || found->second.initializer.Get() != &initializer)
        return;
    found->second.finished.Disconnect();
    GetLog().Info(fmt::format("[TARN] Finalized initialization for {}", ModuleKeyName(key)));
    size_t finishedCount = 0;
    {
        const std::lock_guard lock(mFinalizedLock);
        // Recorded before the signal goes out, so a listener that asks IsModuleFinalized for this
        // key gets true. The lock is released before listeners run.
        mFinalizedInitializers.insert(key);
        finishedCount = mFinalizedInitializers.size();
    }
    ModuleInitialized.Emit(key);

    const std::lock_guard lock(mInitializationMapLock);
    for (auto& [waiting, dependencies] : mInitializationMap)
        std::erase(dependencies, key);
    // With a module that can never start, the count stays below the size: of three modules with
    // one unstartable, at most two finish, and the closing message does not appear.
    if (finishedCount == mInitializationMap.size()) {
        GetLog().Info(fmt::format("[TARN] All modules are initialized. Module Count: {}", finishedCount));
    } else {
        StartReadyModules();
    }
}

void TarnCore::AddSessionTime() {
    const double now = GetWorld()->GetClock().WallNow();
    // A clock set back must not take play time away.
    const double elapsed = std::max(0.0, now - mSessionStartTime);
    SetTotalSessionTime(TotalSessionTime() + static_cast<float>(elapsed));
}

// Reads both figures from the store at the time of the call, so callers must update them first.
// Before the managers are registered the event is dropped.
void TarnCore::LogSessionEvent(const char* eventId) {
    if (!mAnalyticsManager)
        return;
    TarnAnalyticsEvent event;
    event.EventId = eventId;
    event.Parameters = {{"sessionCount", std::to_string(SessionCount())},
                        {"sessionTime", fmt::format("{}", TotalSessionTime())}};
    mAnalyticsManager->LogEvent(event);
}

void TarnCore::OnAppPause(bool paused) {
    if (!mActive)
        return;
    // Resuming just restarts the measurement, which keeps the time away out of the total. Pausing
    // books the stretch since the last start and then logs the new total.
    if (!paused) {
        mSessionStartTime = GetWorld()->GetClock().WallNow();
        return;
    }
    AddSessionTime();
    LogSessionEvent("SessionTime");
}

void TarnCore::OnAppQuit() {
    if (!mActive)
        return;
    // The start is reset only on resume, so the stretch since the last pause counts again here.
    AddSessionTime();
    LogSessionEvent("SessionTimeQuit");
}
