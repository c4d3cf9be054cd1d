#pragma once

/// Registers the player's components (the walking character, the game's player, the carry layouts and the
/// character creator) with their authored fields and named operations; safe to call more than once.
void RegisterPlayerTypes();
