#pragma once

namespace app {

/// Registers every component class of the game and of the engine modules, so scene files can name them;
/// called before any scene is checked or loaded. Safe to call more than once.
void RegisterGameTypes();

}  // namespace app
