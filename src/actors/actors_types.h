#pragma once

/// Registers the actor components with their authored fields; safe to call more than once.
void RegisterActorsTypes();
