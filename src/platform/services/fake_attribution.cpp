/*
 * Keeps each tracked token in two places, the list behind Tokens() and the shared event record;
 * the format check only adds a warning.
 */
#include "platform/services/fake_attribution.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/services/service_event.h"

namespace platform {

namespace {

constexpr const char* kService = "attribution";
constexpr size_t kTokenLength = 6;

// "x7kq2m" passes; "x7kq-m" and "x7kq2" do not. The cast keeps isalnum defined for bytes that are
// negative as char.
bool IsToken(std::string_view token) {
    return token.size() == kTokenLength && std::all_of(token.begin(), token.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

}  // namespace

void FakeAttribution::TrackEvent(std::string_view token) {
    if (!IsToken(token)) {
        mContext.log.Warning(
            fmt::format("[ATTRIBUTION] event token '{}' is not {} letters or digits", token, kTokenLength));
    }
    mTokens.emplace_back(token);
    mContext.events.Record({0, 0, kService, std::string(token), std::nullopt, {}});
}

}  // namespace platform
