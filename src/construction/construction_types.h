#pragma once

/// Registers the construction subsystem's components (sites, dependencies, activators, floors, price
/// displays, product-paid sites, walls) with their authored fields; safe to call more than once.
void RegisterConstructionTypes();
