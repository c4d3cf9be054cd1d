#pragma once

/// Registers the presentation components (camera visits and zones, the scene fade, indicators).
void RegisterPresentationTypes();
