/*
 * Switches the world's clock between slowed and normal time.
 */
#include "frame/slowmo_toggler.h"

#include "platform/scene/world.h"

void SlowmoToggler::Slowmo(bool slowmo) {
    if (platform::World* world = GetWorld())
        world->GetClock().SetTimeScale(slowmo ? kSlowTimeScale : 1.0f);
}
