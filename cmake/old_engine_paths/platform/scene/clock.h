#pragma once

// Transitional: the engine header moved to core/clock.h.
#include "platform/core/clock.h"
