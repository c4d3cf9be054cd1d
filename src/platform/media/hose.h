#pragma once

#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/media/particle_effect.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

/// A hose between two transforms with a flow emitter, as state (no rope is simulated). The ends are
/// references, so re-parenting an end (into the player's hand, onto a tank socket) moves the hose with
/// it. Once the emitter reference is cleared the hose never shows flow again.
class Hose : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    Ref<Transform> start;
    Ref<Transform> end;
    /// Shows the flow; may be none.
    Ref<ParticleEffect> emitter;

    /// Turns the flow on and plays the emitter if there is one and it is not playing yet.
    void StartFlow();
    /// Turns the flow off and stops the emitter if there is one and it plays.
    void StopFlow();
    /// Stops the emitter and lets go of it for good.
    void ClearEmitter();
    /// Flow is on and an emitter shows it.
    bool IsFlowing() const { return mFlowOn && emitter.Alive(); }

    /// World positions of the ends; the hose's own position for a missing end.
    glm::vec3 StartPoint() const;
    glm::vec3 EndPoint() const;
    /// Straight distance between the ends.
    float Length() const;

private:
    bool mFlowOn = false;
};

}  // namespace platform
