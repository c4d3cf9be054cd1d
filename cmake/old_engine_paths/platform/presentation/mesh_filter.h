#pragma once

// Transitional: the engine header moved to media/mesh_filter.h.
#include "platform/media/mesh_filter.h"
