#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

class ActivatorBase;
class BuildingBase;
class DependencyBase;

/// A construction site: shown once its dependencies hold, paid through a payment point under it, and when
/// paid it builds its building as its own child and runs its activators. Nothing stores "built": every
/// start replays the paid sites from the payment points' stored prices.
class ConstructorBase : public platform::Component {
public:
    /// The building holding the site, set by Init.
    platform::Ref<BuildingBase> ownerBuilding;
    /// What the site builds: a template whose root carries a BuildingBase; none builds nothing.
    platform::Ref<platform::GameObject> constructionTemplate;
    /// The site's payment point may take payment (false while its building is still appearing).
    bool available = false;
    /// The dependency components on the site's own object, collected by Init.
    std::vector<platform::Ref<DependencyBase>> dependencies;
    /// The activator components on the site's own object, collected by Init.
    std::vector<platform::Ref<ActivatorBase>> activators;
    /// Built in this run.
    bool mIsBuilt = false;

    bool isBuilt() const { return mIsBuilt; }

    /// Set-up by the holding building: remembers it, collects the dependencies and activators on the
    /// site's object and prepares every activator unbuilt.
    virtual void Init(BuildingBase* owner);
    /// Shows the site's object when its dependencies hold and hides it otherwise.
    virtual void Refresh();
    /// True when no dependency fails (a site without dependencies is always shown).
    virtual bool checkDependencies();
    /// Builds the site once: the building from `constructionTemplate` (animated when `animate`, which a
    /// live purchase passes and a restore does not), then every activator. Later calls do nothing.
    virtual void Build(bool animate);

protected:
    /// The building step of Build: marks the site built and creates its building.
    void BuildStructure(bool animate);
    /// The activator step of Build.
    void RunActivators(bool animate);
};
