#pragma once

#include "actors/actor.h"
#include "platform/core/handle.h"

namespace platform {
class Transform;
}

/// A hired worker: an actor with the hire-me sign shown above it while it waits to be hired.
class Employee : public Actor {
public:
    /// The sign above the waiting worker; may be none.
    platform::Ref<platform::Transform> hireMeSign;

    /// Hides the sign: only the hiring zone shows it, while the worker waits on the pad.
    void OnFirstEnable() override;
};
