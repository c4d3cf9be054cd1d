#pragma once

namespace platform {

/// Registers renderers, mesh boxes, particle effects, audio sources, the joystick and the hose with their
/// authored fields; safe to call more than once.
void RegisterMediaTypes();

}  // namespace platform
