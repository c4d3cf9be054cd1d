#pragma once

/// Registers the core of the unlock tree (buildings, sites, and the dependency and activator bases) with
/// their authored fields; safe to call more than once.
void RegisterBuildingTreeTypes();
