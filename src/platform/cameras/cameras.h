#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/world.h"

namespace platform {

class CameraBrain;
class VirtualCamera;

/// The world's camera module: knows every virtual camera and brain, picks the live camera on demand and,
/// in the camera phase (after late update), places framing followers and lets each brain drive its
/// camera. Made by `world.GetModule<Cameras>()`, which the components do when they are created.
class Cameras final : public WorldModule {
public:
    explicit Cameras(World& world) : mWorld(world) {}

    /// The highest-priority camera among enabled cameras on active objects that are not being destroyed;
    /// ties go to the latest activation or priority change. Evaluated now, so a change made earlier in
    /// the same frame already counts. Null when there is none.
    VirtualCamera* LiveCamera();
    /// The first brain enabled on an active object (the main camera's), or null.
    CameraBrain* MainBrain() const;

    /// Camera phase: framing followers take their pose, then every active brain blends toward the live
    /// camera on this frame's scaled seconds.
    void UpdateCameras() override;
    void OnDestroying(const std::vector<const Object*>& sortedObjects) override;

    /// Called by the components when they are created in this world.
    void Add(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    /// The next activation stamp; stamps only rise.
    uint64_t NextStamp() { return ++mLastStamp; }

private:
    World& mWorld;
    // Creation order; entries of deleted components read none and are dropped at the flush.
    std::vector<Ref<VirtualCamera>> mCameras;
    std::vector<Ref<CameraBrain>> mBrains;
    uint64_t mLastStamp = 0;
};

}  // namespace platform
