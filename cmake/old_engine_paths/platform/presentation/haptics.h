#pragma once

// Transitional: the engine header moved to media/haptics.h.
#include "platform/media/haptics.h"
