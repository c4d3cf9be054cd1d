#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Transform;
}

class ActorBase;
class ActorLifeCycleBase;

/// Spawns a customer, at most one per period, for a registered life cycle that asks for one, while fewer
/// than `actorLimit` are alive under `spawnTransform`.
class ActorRequesterBase : public platform::Component {
public:
    /// The customer character spawned.
    platform::Ref<ActorBase> actorTemplate;
    /// Parent and place of new customers; its children are the customers alive.
    platform::Ref<platform::Transform> spawnTransform;
    /// The places that registered with this requester.
    std::vector<platform::Ref<ActorLifeCycleBase>> actorLifeCycles;
    /// Seconds between two spawn passes.
    float waitTime = 1.0f;
    /// Most customers alive at once; -1 is no limit.
    int32_t actorLimit = -1;

    void OnFirstEnable() override { StartUp(); }
    /// Starts the spawn loop.
    virtual void StartUp();

private:
    platform::Routine SpawnCR();
};

/// The requester placed in scenes.
class ActorRequester : public ActorRequesterBase {};
