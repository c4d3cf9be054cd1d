#pragma once

// Transitional: the engine header moved to media/hose.h.
#include "platform/media/hose.h"
