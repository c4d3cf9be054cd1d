#pragma once

#include <glm/vec3.hpp>

namespace platform {
class Process;
}

namespace player {

/// The key of the player's stored position.
inline constexpr const char* kPlayerPositionKey = "PlayerPosition";

/// The position stored in `process`, or `fallback` when none is stored or the record is unreadable, not
/// finite or farther than a million units out (an unreadable record is reported once with its key).
glm::vec3 ReadStoredPosition(platform::Process& process, glm::vec3 fallback);
/// Stores `position` as {"x", "y", "z"}; a non-finite coordinate is stored as 0.
void StorePosition(platform::Process& process, glm::vec3 position);

}  // namespace player
