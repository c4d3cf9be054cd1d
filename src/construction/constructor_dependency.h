#pragma once

#include <vector>

#include "building_tree/dependency_base.h"
#include "platform/core/handle.h"

class ConstructorBase;

/// Holds once every listed site has been built in this run (restored sites count once their payment
/// point has loaded).
class ConstructorDependency : public DependencyBase {
public:
    /// The sites that must be built first.
    std::vector<platform::Ref<ConstructorBase>> constructors;

    /// True when every listed site is built. An empty entry, or one whose site is gone, never counts as
    /// built (logged once): the site stays hidden rather than appearing out of order.
    bool Check() override;

private:
    bool mReportedMissing = false;
};
