#pragma once

namespace platform {
class CameraBrain;
class VirtualCamera;
class World;
}  // namespace platform

namespace presentation::detail {

/// A copy of the camera the brain shows now, at the scene root; null (brain untouched) without a brain or
/// a live camera. `brain` is set to the brain found.
platform::VirtualCamera* CopyLiveCamera(platform::World& world, platform::CameraBrain*& brain);
/// Gives a copied camera its framing distance and its angle (degrees).
void Frame(platform::VirtualCamera& camera, float distance, float rotateX, float rotateY);
/// Lets the brain blend away from `camera` and destroys it once the blend back is surely over.
void Retire(platform::VirtualCamera* camera, float blendSeconds);

}  // namespace presentation::detail
