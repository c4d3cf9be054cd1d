#include "fuel/fuel_tank.h"

#include <algorithm>
#include <cmath>

#include "platform/media/renderer.h"
#include "platform/scene/game_object.h"

void FuelTank::Setup(float maxAmount, float amount) {
    maxCapacity = maxAmount;
    SetValue(amount);
    GetGameObject().SetActive(true);
}

void FuelTank::SetValue(float value) {
    // A NaN would pass std::clamp untouched and then read as neither empty nor full.
    const float upper = std::max(maxCapacity, 0.0f);
    currentAmount = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, upper);
    const float blend = maxCapacity > 0.0f ? currentAmount * 100.0f / maxCapacity : 0.0f;
    if (platform::SkinnedMeshRenderer* mesh = tankMesh.Get())
        mesh->SetBlendShapeWeight(0, blend);
}
