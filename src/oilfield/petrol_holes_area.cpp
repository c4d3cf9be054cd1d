/*
 * Keeps the field of oil holes alive across restarts, with the area's child objects as the working
 * truth and a stored record as their copy. On first enable the record is turned back into holes;
 * if it is absent or unreadable, a new field is drawn from a seeded generator and stored. Both
 * paths create holes through the same method, where an empty name marks a hole as new.
 */
#include "oilfield/petrol_holes_area.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include "configurable/configurable_extensions.h"
#include "oilfield/petrol_hole.h"
#include "platform/core/random.h"
#include "platform/json/json_record.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"

using namespace platform;

namespace {

/// The field's own generator, one per process, started on first use.
struct FieldRandomState {
    std::unique_ptr<Random> random;
};

/// How much of an unreadable record the error line quotes.
constexpr size_t kQuotedChars = 60;

}  // namespace

Random& PetrolHolesArea::FieldRandom(Process& process) {
    FieldRandomState& state = process.Statics<FieldRandomState>();
    // Created once and then kept, so later draws continue the sequence instead of repeating it.
    if (!state.random)
        state.random = std::make_unique<Random>(process.Seed() ^ kFieldStream);
    return *state.random;
}

glm::vec3 PetrolHolesArea::HolePosition(float turn, float distance) {
    // Turn 0 points along z and a quarter turn along x: turn 0.25 at distance 10 gives about (10,
    // -0.5, 0).
    const float radians = glm::radians(360.0f * turn);
    return {distance * std::sin(radians), kHoleDepth, distance * std::cos(radians)};
}

void PetrolHolesArea::OnFirstEnable() {
    Process* process = GetProcess();
    if (!process)
        return;
    // A failed load falls through to drawing, whose final save replaces the unreadable record.
    if (process->Prefs().HasKey(kFieldKey) && Load())
        return;
    DrawNewField();
}

void PetrolHolesArea::DrawNewField() {
    Process* process = GetProcess();
    if (!process)
        return;
    Random& random = FieldRandom(*process);
    // All turns first, then one distance per hole, so a field is the same sequence of draws every time.
    std::vector<float> turns;
    // A negative count must become 0 here, as its conversion to size_t would ask for an enormous
    // reservation.
    turns.reserve(static_cast<size_t>(std::max(startingCount, 0)));
    for (int32_t i = 0; i < startingCount; ++i)
        turns.push_back(random.Fraction());
    for (const float turn : turns)
        CreatePetrolHole(HolePosition(turn, random.Range(minDistanceFromCenter, maxDistanceFromCenter)), "");
    Save();
}

bool PetrolHolesArea::Load() {
    Process* process = GetProcess();
    if (!process)
        return false;
    const std::string text = process->Prefs().GetString(kFieldKey);
    // Parsed into a local, so a failed read leaves the member as it was.
    PetrolAreaHolder read;
    std::string error;
    if (!ReadRecord(text, read, &error)) {
        GetLog().Error(fmt::format("[TARN] stored '{}' is unreadable ({}): \"{}\"; a new field is drawn",
                                   kFieldKey, error, text.substr(0, kQuotedChars)));
        return false;
    }
    petrolAreaHolder = std::move(read);
    // Lists of unequal length are cut to the shorter: 3 positions with 2 names restore 2 holes.
    const size_t count = std::min(petrolAreaHolder.positions.size(), petrolAreaHolder.names.size());
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 position = petrolAreaHolder.positions[i];
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
            continue;
        // An empty stored name would ask for a new one; the hole keeps a name of its own instead.
        const std::string& name = petrolAreaHolder.names[i];
        CreatePetrolHole(position, name.empty() ? nameCounter() : name);
    }
    // True even when no hole was restored, so a field that was used up stays empty instead of
    // being drawn afresh.
    return true;
}

PetrolHole* PetrolHolesArea::CreatePetrolHole(glm::vec3 position, const std::string& name) {
    // Made as a child of the area, which is what lets Save find it.
    PetrolHole* hole = ConfigurableExtensions::TarnInstantiate(*this, petrolHoleTemplate, &GetTransform());
    if (!hole)
        return nullptr;
    const bool fresh = name.empty();
    hole->GetGameObject().SetName(fresh ? nameCounter() : name);
    hole->GetTransform().SetLocalPosition(position);
    hole->ownerArea = this;
    if (fresh)
        hole->Indicate();
    return hole;
}

void PetrolHolesArea::Save() {
    // Rebuilt from nothing, so holes that have left drop out of the record.
    petrolAreaHolder.positions.clear();
    petrolAreaHolder.names.clear();
    for (const auto& child : GetGameObject().Children()) {
        // A hole that is going has already left the field.
        if (child->IsDestroyPending())
            continue;
        petrolAreaHolder.positions.push_back(child->GetTransform().LocalPosition());
        petrolAreaHolder.names.push_back(child->Name());
    }
    if (Process* process = GetProcess())
        StoreRecord(*process, kFieldKey, petrolAreaHolder);
}

std::string PetrolHolesArea::nameCounter() {
    int32_t next = 1;
    if (Process* process = GetProcess()) {
        const int32_t stored = process->Prefs().GetInt(kNameCounterKey, 0);
        // Keeps the increment from overflowing: a stored -3 counts as 0 and yields PetrolHole_1,
        // while INT32_MAX is lowered by one first. Without a process the number stays 1 and
        // nothing is stored.
        const int32_t counter = std::clamp(stored, 0, INT32_MAX - 1);
        if (counter != stored)
            GetLog().Warning(fmt::format("[TARN] stored '{}' = {} is out of range; using {}", kNameCounterKey,
                                         stored, counter));
        next = counter + 1;
        process->Prefs().SetInt(kNameCounterKey, next);
    }
    return kNamePrefix + std::to_string(next);
}
