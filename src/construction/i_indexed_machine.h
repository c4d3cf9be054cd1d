#pragma once

/// A machine that takes its place along a production line from the site that builds it. The site's
/// building sets the index right after creating the machine, before the machine first starts.
class IIndexedMachine {
public:
    virtual ~IIndexedMachine() = default;
    /// Position along the line, 0 nearest; called once by the building site.
    virtual void SetIndex(int index) = 0;
};
