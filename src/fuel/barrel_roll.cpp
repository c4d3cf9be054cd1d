/*
 * Turns a barrel a little each frame while the player moves faster than the threshold. The factor
 * drawn once at first enable makes barrels with the same rotationSpeed turn at different rates.
 */
#include "fuel/barrel_roll.h"

#include <glm/gtc/quaternion.hpp>

#include "frame/lazy.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "player/player.h"

using namespace platform;

void BarrelRoll::OnFirstEnable() {
    if (Process* process = GetProcess())
        randomCoefficient = process->GetRandom().Range(0.5f, 1.5f);
}

void BarrelRoll::OnUpdate() {
    const Player* player = Lazy::Of(*this).player.Get();
    const World* world = GetWorld();
    if (!player || !world || !(player->currentSpeed > kLeastPlayerSpeed))
        return;
    // Scaled by frame time: speed 90, factor 1.5 and a frame of 0.02 s give -2.7 degrees.
    const float degrees =
        -(rotationSpeed * randomCoefficient * static_cast<float>(world->GetClock().DeltaTime()));
    Transform& transform = GetTransform();
    // Multiplying on the right turns the barrel about its own y axis, even when it is tilted.
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}
