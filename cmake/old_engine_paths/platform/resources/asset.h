#pragma once

// Transitional: the engine header moved to scene/resources/asset.h.
#include "platform/scene/resources/asset.h"
