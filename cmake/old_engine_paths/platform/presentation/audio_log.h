#pragma once

// Transitional: the engine header moved to media/audio_log.h.
#include "platform/media/audio_log.h"
