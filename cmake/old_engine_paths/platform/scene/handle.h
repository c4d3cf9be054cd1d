#pragma once

// Transitional: the engine header moved to core/handle.h.
#include "platform/core/handle.h"
