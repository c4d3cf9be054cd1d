#pragma once

// Transitional: the engine header moved to media/material.h.
#include "platform/media/material.h"
