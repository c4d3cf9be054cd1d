#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/signal.h"

class BaseInitializer;

/// The SDK's modules, one key each; the log prints the name.
enum class TarnModuleKey : int32_t {
    Custom = 0,
    AdManager = 1,
    AnalyticsManager = 2,
    ConsentInitializer = 3,
    RemoteConfigManager = 4,
    CrashAnalyticsWrapper = 5,
    AttributionWrapper = 6,
    SocialWrapper = 7,
    GameMetricsWrapper = 8,
};

/// "RemoteConfigManager" for TarnModuleKey::RemoteConfigManager; a key outside the list prints its number.
std::string ModuleKeyName(TarnModuleKey key);

/// Where a module is on its way: it never goes back.
enum class InitStatus : int32_t { NotStarted = 0, Pending = 1, Finished = 2 };

/// The platform's tracking-permission answer.
enum class ATTResponseStatus : int32_t {
    Authorized = 0,
    DeniedOrRestricted = 1,
    NotDetermined = 2,
    Incompatible = 3,
    Other = 4,
};

/// Where remote values come from.
enum class RemoteConfigMode : int32_t { DefaultParameter = 0, Local = 1, Remote = 2 };

/// One SDK analytics event; parameters keep the order they were added in.
struct TarnAnalyticsEvent {
    std::string EventId;
    float Value = 0.0f;
    std::vector<std::pair<std::string, std::string>> Parameters;
};

/// Remote keys the SDK reads.
struct TarnRemoteKeys {
    static constexpr const char* PrePermissionContent = "PrePermissionContent";
    static constexpr const char* PrePermissionDelay = "PrePermissionDelay";
};

/// A module that has finished.
using ModuleInitialization = std::function<void(BaseInitializer&)>;
/// A manager that has finished initialising.
using ManagerInitialization = std::function<void()>;
/// The end of a rewarded video: true only for one watched to the end.
using RewardedVideoResult = std::function<void(bool success)>;
/// The end of an interstitial.
using InterstitialVideoResult = std::function<void(bool success)>;

/// An ad impression's details (the SDK passes none).
struct ImpressionData {};

/// What every SDK manager has. Events may be subscribed and unsubscribed at any time, also from inside
/// their own raise.
class IManager {
public:
    virtual ~IManager() = default;
    platform::Signal<> Initialized;
    virtual void Initialize() = 0;
    virtual void Dispose() = 0;
    /// Spelt as the SDK's callers spell it.
    virtual bool IsInitalized() const = 0;
};

/// The SDK's user-interface manager.
class IUIManager : public virtual IManager {
public:
    virtual void LevelEnd() = 0;
};

/// The SDK's analytics manager.
class IAnalyticsManager : public virtual IManager {
public:
    virtual void LogEvent(const TarnAnalyticsEvent& evnt) = 0;
};

/// The SDK's consent manager.
class IConsentManager : public virtual IManager {
public:
    platform::Signal<ATTResponseStatus> ATTResponse;
    virtual ATTResponseStatus ATTStatus() const = 0;
};

/// The SDK's remote-configuration manager: each read returns the caller's default when it has no value.
class IRemoteConfigManager : public virtual IManager {
public:
    virtual RemoteConfigMode GetMode() const = 0;
    virtual void SetMode(RemoteConfigMode mode) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
};

/// The SDK's ad manager. Callbacks may run inside the call that asks for the video.
class IAdManager : public virtual IManager {
public:
    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void ShowInterstitial(const std::string& placement, InterstitialVideoResult callback) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadBanner(const std::string& placement) = 0;
    virtual void DestroyBanner() = 0;
    virtual void ToggleBanner(bool show) = 0;
    virtual void ToggleNoAds(bool noAds) = 0;
    virtual bool NoAdsEnabled() const = 0;

    platform::Signal<bool> RewardedVideoAvailabilityChanged;
    platform::Signal<> RewardedVideoOpened;
    platform::Signal<bool> RewardedVideoClosed;
    platform::Signal<std::string> RewardedVideoRewarded;
    platform::Signal<std::string> RewardedVideoClicked;
    platform::Signal<> InterstitialReady;
    platform::Signal<> InterstitialLoadFailed;
    platform::Signal<> InterstitialOpened;
    platform::Signal<bool> InterstitialClosed;
    platform::Signal<> InterstitialClicked;
    platform::Signal<> BannerLoaded;
    platform::Signal<> BannerLoadFailed;
    platform::Signal<> BannerClicked;
    platform::Signal<> BannerLeftApplication;
    platform::Signal<bool> BannerVisibilityChanged;
    platform::Signal<ImpressionData> ImpressionSuccess;
};
