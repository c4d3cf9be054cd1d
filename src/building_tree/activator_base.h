#pragma once

#include "platform/scene/component.h"

/// An effect of the site whose object carries it. The site prepares it unbuilt when it is set up and
/// activates it when it builds.
class ActivatorBase : public platform::Component {
public:
    /// The site built: `state` is true, `animate` true for a live purchase and false for a restore.
    virtual void Activate(bool state, bool animate) = 0;
    /// The site was set up; sites pass false.
    virtual void Prepare(bool state) = 0;
};
