#pragma once

#include "products/i_stacker.h"
#include "products/jobs/actor_base.h"

/// The actor used in scenes: walks spread out a little around their target, and the carrying pose
/// follows the stack.
class Actor : public ActorBase, public IStacker {
public:
    /// Half-width of the random spread added to x and z of every walk target.
    static constexpr float kJitter = 0.2f;

    /// As the base walk, to the target moved by up to kJitter in x and z and dropped to y = 0.
    platform::Routine WalkCR(glm::vec3 target, std::string walkTrigger, std::string idleTrigger) override;
    /// Animator layer 1 (carrying) at full weight while `container` holds a product, else off.
    void SetStackState(ProductContainerBase* container) override;
};
