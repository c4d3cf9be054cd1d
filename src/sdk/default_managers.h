#pragma once

#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "sdk/sdk_interfaces.h"

// The managers the core falls back on when none of a kind sits under it. They answer at once, reach no
// service and never raise Initialized; IsInitalized() is false for all four of the Part's defaults.

/// Writes log lines only.
class DummyUIManager final : public IUIManager {
public:
    /// `log` outlives the manager (the core's process log).
    explicit DummyUIManager(platform::LogWriter log) : mLog(log) {}
    void Initialize() override;
    void Dispose() override {}
    bool IsInitalized() const override { return false; }
    void LevelEnd() override;

private:
    platform::LogWriter mLog;
};

/// Writes each event as a warning line: its id and its parameter values in order.
class DummyAnalyticsManager final : public IAnalyticsManager {
public:
    explicit DummyAnalyticsManager(platform::LogWriter log) : mLog(log) {}
    void Initialize() override;
    void Dispose() override {}
    bool IsInitalized() const override { return false; }
    void LogEvent(const TarnAnalyticsEvent& evnt) override;

private:
    platform::LogWriter mLog;
};

/// Reports every ad as available and every video as watched, inside the call.
class DummyAdManager final : public IAdManager {
public:
    explicit DummyAdManager(platform::LogWriter log) : mLog(log) {}
    void Initialize() override;
    void Dispose() override {}
    bool IsInitalized() const override { return false; }
    bool IsRewardedAvailable() const override { return true; }
    void ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) override;
    bool IsInterstitialAvailable() const override { return true; }
    void ShowInterstitial(const std::string& placement, InterstitialVideoResult callback) override;
    void LoadInterstitial() override {}
    void LoadBanner(const std::string&) override {}
    void DestroyBanner() override {}
    void ToggleBanner(bool) override {}
    void ToggleNoAds(bool) override {}
    bool NoAdsEnabled() const override { return false; }

private:
    platform::LogWriter mLog;
};

/// Returns the caller's default for every key.
class DummyRemoteConfigManager final : public IRemoteConfigManager {
public:
    void Initialize() override {}
    void Dispose() override {}
    bool IsInitalized() const override { return false; }
    RemoteConfigMode GetMode() const override { return RemoteConfigMode::DefaultParameter; }
    void SetMode(RemoteConfigMode) override {}
    bool HasKey(std::string_view) const override { return false; }
    bool GetBool(std::string_view, bool defaultValue) const override { return defaultValue; }
    int32_t GetInt(std::string_view, int32_t defaultValue) const override { return defaultValue; }
    float GetFloat(std::string_view, float defaultValue) const override { return defaultValue; }
    std::string GetString(std::string_view, std::string_view defaultValue) const override {
        return std::string(defaultValue);
    }
};

/// Stands in when no consent module is present, so the core always has a consent manager: initialised,
/// incompatible with tracking, never raising anything.
class NoConsentManager final : public IConsentManager {
public:
    void Initialize() override {}
    void Dispose() override {}
    bool IsInitalized() const override { return true; }
    ATTResponseStatus ATTStatus() const override { return ATTResponseStatus::Incompatible; }
};
