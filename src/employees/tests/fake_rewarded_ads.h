#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/ad_service.h"

namespace employees_test {

/// A rewarded-video service under the test's control: ready or not, and answers held until released.
class FakeAds : public AdService {
public:
    bool ready = false;
    std::vector<std::string> shown;
    std::vector<std::function<void(bool)>> pending;

    bool isRewardedReady() override { return ready; }
    void showRewarded(std::function<void(bool)> callback, std::string placement) override {
        shown.push_back(std::move(placement));
        pending.push_back(std::move(callback));
    }
    /// Answers the oldest request still waiting.
    void Answer(bool watched) {
        ASSERT_FALSE(pending.empty());
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        callback(watched);
    }
};

}  // namespace employees_test
