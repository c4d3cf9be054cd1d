#pragma once

#include "construction/constructor.h"
#include "platform/core/handle.h"

class DrillerGarage;

/// A site whose construction goes inside the driller garage above it. It never counts as built, so a
/// dependency waiting on it is never met.
class DrillerConstructor : public Constructor {
public:
    /// The nearest garage among the ancestors, taken at Init.
    platform::Ref<DrillerGarage> drillerGarage;

    void Init(BuildingBase* owner) override;
    /// A live build hides the player and opens the garage; the construction goes under the garage. Once per
    /// run, although the site stays unbuilt.
    void Build(bool animate) override;
    /// Whether this site has built in this run.
    bool BuiltThisRun() const { return mBuiltThisRun; }

private:
    bool mBuiltThisRun = false;
};
