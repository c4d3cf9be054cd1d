#pragma once

#include <cstdint>
#include <string>

#include "presentation/camera_zone.h"

/// A camera zone that also shows its name as a warning the first few times the player enters it, counted
/// across launches under "zone_" + name + "_written".
class OilCameraZone : public CameraZone {
public:
    /// Shown on entry; none shows nothing.
    std::string zoneName;
    /// How many entries show the name.
    int32_t zoneMaxCount = 3;

    void OnTriggerEnter(platform::Collider& other) override;
};
