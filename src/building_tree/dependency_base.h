#pragma once

#include "platform/scene/component.h"

/// A condition on the site whose object carries it; the site is shown only while all of them hold.
class DependencyBase : public platform::Component {
public:
    /// True when the condition holds now.
    virtual bool Check() = 0;
};
