#pragma once

// Transitional: the engine header moved to media/audio_source.h.
#include "platform/media/audio_source.h"
