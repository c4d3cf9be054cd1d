#pragma once

#include <string>

#include "platform/scene/resources/asset.h"

/// The SDK's app configuration, a data asset authored with the app at "TarnConfigs/AppConfiguration".
class TarnAppConfiguration : public platform::Asset {
public:
    /// Where the core loads it from.
    static constexpr const char* kPath = "TarnConfigs/AppConfiguration";

    const std::string& IosPrePermissionText() const { return mIosPrePermissionText; }
    const std::string& AndroidPrePermissionText() const { return mAndroidPrePermissionText; }
    const std::string& ATTPromptText() const { return mATTPromptText; }
    /// Whether the consent module may show its pre-permission popup.
    bool ShowPrePermissionPopup() const { return mShowPrePermissionPopup; }

    // Authored values (registered under their authored names).
    std::string mIosPrePermissionText;
    std::string mAndroidPrePermissionText;
    std::string mATTPromptText;
    bool mShowPrePermissionPopup = false;
};
