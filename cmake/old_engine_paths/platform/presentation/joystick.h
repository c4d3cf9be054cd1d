#pragma once

// Transitional: the engine header moved to media/joystick.h.
#include "platform/media/joystick.h"
