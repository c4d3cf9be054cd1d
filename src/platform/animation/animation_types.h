#pragma once

namespace platform {

/// Registers the animator and its track records with their authored fields; safe to call again.
void RegisterAnimationTypes();

}  // namespace platform
