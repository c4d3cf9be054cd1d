#pragma once

// Transitional: the engine header moved to scene/tweens/tweens.h.
#include "platform/scene/tweens/tweens.h"
