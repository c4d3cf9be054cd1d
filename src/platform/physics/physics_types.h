#pragma once

namespace platform {

/// Registers the physics components and their authored fields for scene files and template copies.
/// Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace platform
