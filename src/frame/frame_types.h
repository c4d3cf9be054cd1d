#pragma once

/// Registers the game frame's components (and the engine widgets, cameras and sound sources they refer to)
/// with their authored fields and named operations; safe to call more than once.
void RegisterFrameTypes();
