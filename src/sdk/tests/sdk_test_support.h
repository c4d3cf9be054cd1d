/*
 * Sets up the SDK in a test world without a scene file. A test adds module templates and, if it
 * wants one, a configuration, and then calls StartCore, which runs the core's whole start.
 * Templates and configuration must come first, because the core gathers them while it starts.
 * Afterwards LinesFrom gives the log to compare with.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "sdk/scripted_initializer.h"
#include "sdk/sdk_types.h"
#include "sdk/tarn_app_configuration.h"
#include "sdk/tarn_core.h"

namespace sdk_testing {

/// Module templates, the configuration and the core, put together the way a scene file would.
struct SdkScene {
    // Held by reference, so the world must outlive the scene.
    platform::testing::TestWorld& test;

    explicit SdkScene(platform::testing::TestWorld& world) : test(world) { RegisterSdkTypes(); }

    // The path must lie under "Initializers" for the core to find the template, and its place in
    // path order sets the order of the scan. What is returned is the component on the template;
    // the core runs a copy of it, so later changes here do not reach the running module.
    ScriptedInitializer* AddModule(const std::string& path, const std::string& name, TarnModuleKey key,
                                   std::vector<TarnModuleKey> dependencies = {}, float finishDelay = 0) {
        platform::GameObject* root =
            test.GetWorld().Assets().AddTemplate(path, platform::GameObject::CreateTemplate(name));
        auto* module = root->AddComponent<ScriptedInitializer>();
        module->moduleKey = key;
        module->dependencies = std::move(dependencies);
        module->finishDelay = finishDelay;
        return module;
    }
    // Stored under the path the core loads from. The assets take ownership, and the pointer
    // returned is for adjusting or comparing.
    TarnAppConfiguration* AddConfiguration(bool showPopup) {
        auto configuration = std::make_unique<TarnAppConfiguration>();
        configuration->mShowPrePermissionPopup = showPopup;
        return test.GetWorld().Assets().AddAsset(TarnAppConfiguration::kPath, std::move(configuration));
    }
    TarnCore* StartCore(const std::string& name = "TarnCore") {
        return test.GetWorld().CreateObject(name)->AddComponent<TarnCore>();
    }
    /// The log lines from the first one containing `from` on (all when empty).
    std::vector<std::string> LinesFrom(std::string_view from = {}) const {
        std::vector<std::string> lines;
        // An empty `from` starts the copying at the first line.
        bool started = from.empty();
        for (const platform::LogLine& line : test.GetLog().Lines()) {
            // Once set, the flag stays set, so the matching line and everything after it are kept,
            // whether they contain the text or not. If no line matches, the result is empty.
            started = started || line.text.find(from) != std::string::npos;
            if (started)
                lines.push_back(line.text);
        }
        return lines;
    }
};

}  // namespace sdk_testing
