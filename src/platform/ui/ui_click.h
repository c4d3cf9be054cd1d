#pragma once

#include <string_view>

namespace platform {

class World;

/// Taps whatever is clickable on the active object at `path` ("Canvas/Popup/Buy"), as scripts and tests
/// do. False when nothing is there (an error line names the path), or when the widget refuses the tap
/// (not interactable, disabled or inactive; an info line says so).
bool ClickPath(World& world, std::string_view path);

}  // namespace platform
