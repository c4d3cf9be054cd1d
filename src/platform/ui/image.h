#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/graphic.h"

namespace platform {

/// How an image covers its rectangle.
enum class ImageType : int32_t { Simple, Sliced, Tiled, Filled };

/// A sprite on a canvas, optionally filled part way (gauges, timers).
class Image : public Graphic {
public:
    /// Name of the sprite asset; empty shows a plain rectangle.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    bool preserveAspect = false;

    /// Share shown, in [0, 1].
    float FillAmount() const { return Clamp01(mFillAmount); }
    /// Kept within [0, 1]; NaN counts as 0.
    void SetFillAmount(float amount) { mFillAmount = Clamp01(amount); }

private:
    friend void RegisterUiTypes();

    float mFillAmount = 1.0f;
};

}  // namespace platform
