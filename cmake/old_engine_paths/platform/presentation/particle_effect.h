#pragma once

// Transitional: the engine header moved to media/particle_effect.h.
#include "platform/media/particle_effect.h"
