#pragma once

namespace platform {

/// Registers the camera components and their authored fields; safe to call more than once.
void RegisterCamerasTypes();

}  // namespace platform
