/*
 * Keeps the world's cameras and brains in creation order and ranks the cameras whenever someone
 * asks. LiveCamera orders by priority, then by stamp, and UpdateCameras places followers before it
 * drives the brains, each of which calls back into LiveCamera. OnDestroying prunes both lists.
 */
#include "platform/cameras/cameras.h"

#include <algorithm>

#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace platform {

namespace {

bool IsCandidate(const VirtualCamera& camera) {
    return camera.IsActiveAndEnabled() && !camera.GetGameObject().IsDestroyPending();
}

}  // namespace

// A priority that differs from the one last stamped earns a new stamp here, which catches writes
// made straight to the field. Only the values at the time of the call are compared, so a field
// changed and restored between two calls gets no stamp from this function.
VirtualCamera* Cameras::LiveCamera() {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : mCameras) {
        VirtualCamera* camera = ref.Get();
        if (!camera || !IsCandidate(*camera))
            continue;
        if (camera->mPriority != camera->mStampedPriority) {
            camera->mStampedPriority = camera->mPriority;
            camera->mStamp = NextStamp();
        }
        if (!best || camera->mPriority > best->mPriority ||
            (camera->mPriority == best->mPriority && camera->mStamp > best->mStamp)) {
            best = camera;
        }
    }
    return best;
}

CameraBrain* Cameras::MainBrain() const {
    for (const Ref<CameraBrain>& ref : mBrains) {
        CameraBrain* brain = ref.Get();
        if (brain && brain->IsActiveAndEnabled())
            return brain;
    }
    return nullptr;
}

void Cameras::UpdateCameras() {
    // Followers first, so that brains blend toward where the cameras are this frame.
    for (const Ref<VirtualCamera>& ref : mCameras) {
        VirtualCamera* camera = ref.Get();
        if (!camera || !IsCandidate(*camera) || camera->body == CameraBody::None)
            continue;
        const CameraPose pose = camera->Pose();
        camera->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    }
    const double scaledSeconds = mWorld.GetClock().DeltaTime();
    for (const Ref<CameraBrain>& ref : mBrains) {
        CameraBrain* brain = ref.Get();
        if (brain && brain->IsActiveAndEnabled())
            brain->Drive(scaledSeconds);
    }
}

// The binary search needs sortedObjects in ascending pointer order. References that already read
// null are dropped along with the doomed ones.
void Cameras::OnDestroying(const std::vector<const Object*>& sortedObjects) {
    const auto doomed = [&](const auto& ref) {
        const Object* object = ref.GetObject();
        return !object || std::binary_search(sortedObjects.begin(), sortedObjects.end(), object);
    };
    std::erase_if(mCameras, doomed);
    std::erase_if(mBrains, doomed);
}

void Cameras::Add(VirtualCamera& camera) {
    mCameras.emplace_back(&camera);
}

void Cameras::Add(CameraBrain& brain) {
    mBrains.emplace_back(&brain);
}

}  // namespace platform
