#pragma once

#include "building_tree/activator_base.h"

/// Counts and reports a construction bought live: the log line, the construction counter (which reports
/// "Level"), the "Construction" event and an interstitial at the break. A restore reports nothing, so each
/// construction counts once per install.
class EventActivator : public ActivatorBase {
public:
    /// The report, only when `animate`. Without a site on its own object it logs and reports nothing.
    void Activate(bool state, bool animate) override;
    /// Nothing to prepare.
    void Prepare(bool state) override;
};
