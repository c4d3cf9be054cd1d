#pragma once

// Transitional: the engine header moved to scene/tweens/tween.h.
#include "platform/scene/tweens/tween.h"
