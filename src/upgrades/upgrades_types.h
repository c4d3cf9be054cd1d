#pragma once

/// Registers the upgraders, their pads, popups and rows (and everything they build on).
void RegisterUpgradesTypes();
