#pragma once

/// Registers the logistics components: the forklift and its forks, the truck area, the crane area, the
/// hangar and the forklift upgrade popup with its pad.
void RegisterLogisticsTypes();
