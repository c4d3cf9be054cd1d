#include "frame/resolution_limitter.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/scene/world.h"

void ResolutionLimitter::OnFirstEnable() {
    platform::World* world = GetWorld();
    if (!world)
        return;
    platform::Screen& screen = world->GetScreen();
    // A zero height would divide by zero and a cap of 0 or less would leave no screen at all.
    if (mMaxWidth <= 0 || screen.height <= 0 || screen.width <= mMaxWidth)
        return;
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    const int32_t height = platform::FloorToInt(static_cast<float>(mMaxWidth) / aspect);
    screen.SetResolution(mMaxWidth, height, true);
    world->GetLog().Info(fmt::format("RESOLUTION set to: {} : {}", mMaxWidth, height));
}
