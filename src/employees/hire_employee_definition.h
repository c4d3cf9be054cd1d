#pragma once

#include <cstdint>

#include "platform/core/handle.h"

class ActorBase;

/// One worker a hiring zone offers, in hiring order.
struct HireEmployeeDefinition {
    /// The worker character to spawn (an Employee template).
    platform::Ref<ActorBase> actorTemplate;
    /// Money to pay; -1 hires by a rewarded video instead.
    int32_t price = 0;
};
