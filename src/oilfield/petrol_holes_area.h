#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/scene/component.h"

namespace platform {
class Random;
}

class PetrolHole;

/// The stored field: local positions and names of the holes, in child order.
struct PetrolAreaHolder {
    std::vector<glm::vec3> positions;
    std::vector<std::string> names;
};

/// The centre of the field; the holes are its children. A new game draws its holes, a restart restores
/// them.
class PetrolHolesArea : public platform::Component {
public:
    static constexpr const char* kFieldKey = "PetrolHolesArea";
    static constexpr const char* kNameCounterKey = "PetrolHolesAreaNameCounter";
    static constexpr const char* kNamePrefix = "PetrolHole_";
    /// Holes sit this far below the area's centre.
    static constexpr float kHoleDepth = -0.5f;
    /// Mixed into the run seed for the field's own stream of draws.
    static constexpr uint64_t kFieldStream = 0x5045'5452'4f4c'4845ULL;

    PetrolAreaHolder petrolAreaHolder;
    platform::Ref<PetrolHole> petrolHoleTemplate;
    /// Holes made in a new game.
    int32_t startingCount = 0;
    float minDistanceFromCenter = 2.0f;
    float maxDistanceFromCenter = 20.0f;

    /// A hole under the area at `position`; an empty name takes a new one and pops the indicator.
    PetrolHole* CreatePetrolHole(glm::vec3 position, const std::string& name);
    /// Rewrites the stored field from the area's children.
    void Save();
    /// Recreates the stored holes; false when the record is unreadable.
    bool Load();
    /// The next hole name; raises the stored counter.
    std::string nameCounter();
    /// Local position of a hole at fraction `turn` of a full turn and `distance` from the centre.
    static glm::vec3 HolePosition(float turn, float distance);
    /// The field's generator: the run seed on its own stream, so other draws never move the holes.
    static platform::Random& FieldRandom(platform::Process& process);

    void OnFirstEnable() override;

private:
    void DrawNewField();
};
