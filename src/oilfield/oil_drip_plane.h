#pragma once

#include "platform/scene/component.h"

/// Marks the ground under the tank area: the drops falling from a carried hose collide with its plane.
class OilDripPlane : public platform::Component {};
