#pragma once

// Transitional: the engine header moved to media/media_types.h.
#include "platform/media/media_types.h"

namespace platform {
inline void RegisterPresentationTypes() {
    RegisterMediaTypes();
}
}  // namespace platform
