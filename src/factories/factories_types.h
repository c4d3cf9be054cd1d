#pragma once

/// Registers the factories subsystem's components (stack layouts, pallets, robotic arms, output machines,
/// the tire factory) with their authored fields, and the registrations they rest on; safe to call more
/// than once.
void RegisterFactoriesTypes();
