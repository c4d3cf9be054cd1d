#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/my_ad_manager.h"
#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/services/service_event.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"

namespace ads_testing {

/// A process whose ad manager is installed and started, with the fake SDK answering inside each call so
/// the clocks are exactly where a test puts them.
struct AdsRun {
    std::unique_ptr<platform::testing::TestWorld> owned;
    platform::testing::TestWorld& test;
    platform::FakeAds& fake;
    MyAdManager& ads;

    /// Over `store` when given (restarts), else over a store of its own.
    explicit AdsRun(bool rated = true, platform::MemoryStore* store = nullptr)
        : owned(store ? std::make_unique<platform::testing::TestWorld>(*store)
                      : std::make_unique<platform::testing::TestWorld>()),
          test(*owned),
          fake(test.GetProcess().ServiceFakes().GetAds()),
          ads(MyAdManager::InstallFor(test.GetProcess())) {
        fake.Script().initializeTiming = platform::AnswerTiming::Inside();
        if (rated)
            test.GetProcess().Prefs().SetInt("user-rated", 1);
    }

    /// Starts the ad manager, as the game manager does when its scene is created.
    AdsRun& Start() {
        ads.Initialize();
        return *this;
    }

    platform::Process& GetProcess() { return test.GetProcess(); }
    /// One frame of `seconds`, so game and wall clocks move by exactly that.
    void Advance(double seconds) {
        test.SetFrameSeconds(seconds);
        test.RunFrames(1);
    }
    /// Names of the events `service` got, in order.
    std::vector<std::string> Events(std::string_view service) {
        std::vector<std::string> names;
        for (const platform::ServiceEvent& event : GetProcess().ServiceEvents().Events()) {
            if (event.service == service)
                names.push_back(event.name);
        }
        return names;
    }
    size_t Count(std::string_view service, std::string_view name) {
        size_t count = 0;
        for (const std::string& each : Events(service))
            count += each == name ? 1 : 0;
        return count;
    }
};

}  // namespace ads_testing
