#pragma once

// Transitional: the engine header moved to scene/reflection/type_info.h.
#include "platform/scene/reflection/type_info.h"
