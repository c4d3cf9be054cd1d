#pragma once

#include <cstdint>

#include "platform/scene/component.h"

/// Caps the screen width once, when first enabled, keeping the aspect ratio: wide tablets render fewer
/// pixels.
class ResolutionLimitter : public platform::Component {
public:
    /// The widest screen width allowed, in pixels (authored as "_maxWidth").
    int32_t MaxWidth() const { return mMaxWidth; }

    /// Sets width × height to `_maxWidth` × floor(`_maxWidth` / aspect) in full-screen-window mode when the
    /// screen is wider. A screen without height or a cap of 0 or less changes nothing.
    void OnFirstEnable() override;

private:
    friend void RegisterFrameTypes();

    int32_t mMaxWidth = 0;
};
