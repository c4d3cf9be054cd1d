#pragma once

// Transitional: the engine header moved to media/bounds.h.
#include "platform/media/bounds.h"
