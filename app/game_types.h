#pragma once

#include <array>
#include <string_view>

namespace app {

/// The keys some class of the game reads: "Space" (the development money gift) and "X" (money onto a stack).
inline constexpr std::array<std::string_view, 2> kGameKeys = {"Space", "X"};

/// Registers every component class of the game and of the engine modules, so scene files can name them;
/// called before any scene is checked or loaded. Safe to call more than once.
void RegisterGameTypes();

}  // namespace app
