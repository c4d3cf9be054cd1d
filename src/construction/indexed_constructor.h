#pragma once

#include "construction/constructor.h"

/// A site that builds one output machine of a production line and tells it its place on the line.
class IndexedConstructor : public Constructor {
public:
    /// The built machine's position along the line.
    int machineIndex = 0;

    /// The usual build, then the first machine found under the site takes `machineIndex`; a site without
    /// one logs a warning and skips it. Later calls do nothing.
    void Build(bool animate) override;
};
