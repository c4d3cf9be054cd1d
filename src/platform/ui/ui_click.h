#pragma once

#include <string_view>

namespace platform {

class GameObject;
class World;

/// Whether a tap can land on `object`: a widget whose world scale is 0 on some axis has no area to tap.
/// Code may still call Button::Click on it.
bool HasTapArea(const GameObject& object);

/// Taps whatever is clickable on the object World::FindActivePath gives for `path` ("Canvas/Popup/Buy"), as
/// scripts and tests do. False when nothing is there (an error line names the path), or when the widget refuses the tap
/// (not interactable, disabled, inactive or scaled to nothing; an info line says so).
bool ClickPath(World& world, std::string_view path);

}  // namespace platform
