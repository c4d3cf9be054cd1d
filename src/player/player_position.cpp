/*
 * Saves and loads the player's position as a small JSON object in the process preferences. Both
 * directions share one key and the field names x, y and z, so they must change together. Loading
 * accepts a record whole or not at all.
 */
#include "player/player_position.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/json/field_json.h"
#include "platform/json/json_text.h"
#include "platform/scene/process.h"
#include "platform/store/preferences_store.h"

namespace player {
namespace {

// Farther than any level reaches: a coordinate beyond it is a corrupt record, not a place.
constexpr float kFarthestPlausible = 1e6f;

// Leaves `out` untouched on failure. The range test runs on the double, before narrowing, because
// a value such as 1e300 does not fit a float.
bool ReadCoordinate(const platform::Json& record, const char* name, float& out) {
    const auto member = record.find(name);
    if (member == record.end() || !member->is_number())
        return false;
    const double value = member->get<double>();
    if (!std::isfinite(value) || std::fabs(value) > kFarthestPlausible)
        return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace

glm::vec3 ReadStoredPosition(platform::Process& process, glm::vec3 fallback) {
    // An absent key is the ordinary case of nothing saved yet, so it returns without the error
    // that a bad record logs.
    if (!process.Prefs().HasKey(kPlayerPositionKey))
        return fallback;
    const std::string text = process.Prefs().GetString(kPlayerPositionKey, "");
    platform::Json record;
    platform::JsonProblem problem;
    glm::vec3 position{0.0f};
    // Evaluation stops at the first failure, perhaps with x already filled; the partial position
    // is dropped because this branch returns the fallback.
    if (!platform::ParseJson(text, record, problem) || !record.is_object() ||
        !ReadCoordinate(record, "x", position.x) || !ReadCoordinate(record, "y", position.y) ||
        !ReadCoordinate(record, "z", position.z)) {
        process.GetLog().Error(
            fmt::format("[TARN] stored '{}' is not a position ({}); the player starts at the default",
                        kPlayerPositionKey, text.size() > 80 ? text.substr(0, 80) + "..." : text));
        return fallback;
    }
    return position;
}

void StorePosition(platform::Process& process, glm::vec3 position) {
    // JSON has no NaN: a non-finite coordinate would make the record unreadable next time.
    auto finite = [](float value) { return std::isfinite(value) ? value : 0.0f; };
    platform::Json record = platform::Json::object();
    record["x"] = platform::FloatToJson(finite(position.x));
    record["y"] = platform::FloatToJson(finite(position.y));
    record["z"] = platform::FloatToJson(finite(position.z));
    process.Prefs().SetString(kPlayerPositionKey, platform::DumpJson(record));
}

}  // namespace player
