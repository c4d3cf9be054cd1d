#pragma once

/// Registers the fuel-sales classes (and the subsystems they build on) with the reflection registry.
void RegisterFuelTypes();
