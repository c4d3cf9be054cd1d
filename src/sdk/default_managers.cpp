#include "sdk/default_managers.h"

#include <utility>

void DummyUIManager::Initialize() {
    mLog.Info("Dummy UI Manager initialized.");
}

void DummyUIManager::LevelEnd() {
    mLog.Info("Dummy UI");
}

void DummyAnalyticsManager::Initialize() {
    mLog.Info("Dummy Analytics Manager Initialized.");
}

// Keys and the event's Value are left out: id "end" with stage=3 and result=win gives "[Analytics
// Event]: end:3:win".
void DummyAnalyticsManager::LogEvent(const TarnAnalyticsEvent& evnt) {
    std::string line = "[Analytics Event]: " + evnt.EventId;
    for (const auto& [key, value] : evnt.Parameters)
        line += ":" + value;
    mLog.Warning(std::move(line));
}

void DummyAdManager::Initialize() {
    mLog.Info("Dummy Ad Manager Initialization.");
}

// The reward is raised before the close, and the caller's callback runs last.
void DummyAdManager::ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) {
    RewardedVideoRewarded.Emit(placement);
    RewardedVideoClosed.Emit(true);
    if (callback)
        callback(true);
}

void DummyAdManager::ShowInterstitial(const std::string&, InterstitialVideoResult callback) {
    InterstitialClosed.Emit(true);
    if (callback)
        callback(true);
}
