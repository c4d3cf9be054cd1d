#pragma once

/// Registers the oil field's components (drillers, the garage and its pallet check, the field and its holes,
/// prospection, the tank and its hose sockets) and records with their authored fields; safe to call more
/// than once.
void RegisterOilfieldTypes();
