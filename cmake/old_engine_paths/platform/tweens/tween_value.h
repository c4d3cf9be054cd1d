#pragma once

// Transitional: the engine header moved to scene/tweens/tween_value.h.
#include "platform/scene/tweens/tween_value.h"
