#pragma once

// Transitional: the engine header moved to scene/resources/asset_registry.h.
#include "platform/scene/resources/asset_registry.h"
