#pragma once

#include "construction/constructor.h"

/// A site that upgrades the facility it belongs to. Its building comes back on every start, but its
/// activators run only on the live purchase: the facility restores its level itself.
class UpgradeConstructor : public Constructor {
public:
    /// Builds the site once; the activators run only when `animate` (a live purchase).
    void Build(bool animate) override;
};
