#pragma once

#include <string_view>

namespace platform {

class GameObject;
class World;

/// Whether a tap can land on `object`: a widget whose world scale is 0 on some axis has no area to tap.
/// Code may still call Button::Click on it.
bool HasTapArea(const GameObject& object);

/// The object a tap path names: "Canvas/Popup/Buy", each segment the first active object of that name
/// among the roots or the previous segment's children, in sibling order. "Row[2]" is the third active child
/// named "Row" (counting from 0), unless a child is literally named "Row[2]". Null when nothing matches.
/// World::Find keeps its own meaning for code; taps go through this.
GameObject* ResolveTapPath(const World& world, std::string_view path);

/// Taps whatever is clickable on the active object at `path` ("Canvas/Popup/Buy"), as scripts and tests
/// do. False when nothing is there (an error line names the path), or when the widget refuses the tap
/// (not interactable, disabled, inactive or scaled to nothing; an info line says so).
bool ClickPath(World& world, std::string_view path);

}  // namespace platform
