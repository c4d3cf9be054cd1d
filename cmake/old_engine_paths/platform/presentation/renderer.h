#pragma once

// Transitional: the engine header moved to media/renderer.h.
#include "platform/media/renderer.h"
