#pragma once

namespace platform {

/// Registers the navigation classes (agent, spline path) with their authored fields; safe to call again.
void RegisterNavigationTypes();

}  // namespace platform
