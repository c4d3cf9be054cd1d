#pragma once

#include "platform/core/handle.h"
#include "platform/media/renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"
#include "player/guide_arrow.h"

/// The guide arrow at the player's feet: points at its target and turns from red (as far as when the
/// target was set) through yellow to green (there).
class Arrow : public platform::Component, public GuideArrow {
public:
    /// The player it stands on, set with the scene.
    platform::Ref<platform::Transform> player;
    /// What it points at.
    platform::Ref<platform::Transform> target;
    /// False until a target is given; hidden while false.
    bool targetSet = false;
    /// The visual whose colour shows the distance.
    platform::Ref<platform::SkinnedMeshRenderer> renderer;
    /// Horizontal distance to the target when it was set.
    float initialDistance = 0.0f;

    void SetTarget(platform::Transform* newTarget) override;
    void ClearTarget() override;
    bool TargetSet() const override { return targetSet; }

    void OnFirstEnable() override;
    /// One placement and colouring, as done after each physics step.
    void Follow();

private:
    platform::Routine FollowCR();
};
