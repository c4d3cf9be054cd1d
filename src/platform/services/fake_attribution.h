#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/attribution.h"
#include "platform/services/service_context.h"

namespace platform {

/// Attribution for tests and headless runs: each tracked event is recorded as an "attribution" service
/// event named by its token. Tokens that are not six letters or digits are recorded too, with a warning,
/// since the real SDK would silently lose them.
class FakeAttribution final : public Attribution {
public:
    explicit FakeAttribution(const ServiceContext& context) : mContext(context) {}

    void TrackEvent(std::string_view token) override;

    /// Every token tracked, in order.
    const std::vector<std::string>& Tokens() const { return mTokens; }

private:
    ServiceContext mContext;
    std::vector<std::string> mTokens;
};

}  // namespace platform
