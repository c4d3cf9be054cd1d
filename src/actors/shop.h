#pragma once

#include "products/jobs/shop_base.h"

/// The usual shop: it scales in from nothing when built live, with everything inside switched off until
/// the scale-in has ended.
class Shop : public ShopBase {
public:
    /// Seconds of the scale-in.
    static constexpr float kAppearSeconds = 0.3f;

    /// Scales in over kAppearSeconds with its activities off (ScaleIn).
    void Animate() override;
};
