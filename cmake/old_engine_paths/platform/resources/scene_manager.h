#pragma once

// Transitional: the engine header moved to scene/resources/scene_manager.h.
#include "platform/scene/resources/scene_manager.h"
