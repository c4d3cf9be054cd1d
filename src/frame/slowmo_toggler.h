#pragma once

#include "platform/scene/component.h"

/// Behind the on-screen slow-motion toggle. A configured game speed in the scene re-imposes itself every
/// frame, so the toggle only lasts where there is none.
class SlowmoToggler : public platform::Component {
public:
    static constexpr float kSlowTimeScale = 0.25f;

    /// Time scale 0.25 when `slowmo`, else 1; applies from the next frame.
    void Slowmo(bool slowmo);
    /// The toggle's form of Slowmo: any value but 0 slows down.
    void SlowmoToggled(int slowmo) { Slowmo(slowmo != 0); }
};
