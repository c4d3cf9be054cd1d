#pragma once

// Transitional: the engine header moved to scene/routines/routine.h.
#include "platform/scene/routines/routine.h"
