#include "building_tree/constructor_base.h"

#include <fmt/format.h>

#include "building_tree/activator_base.h"
#include "building_tree/building_base.h"
#include "building_tree/dependency_base.h"
#include "configurable/configurable_extensions.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"

void ConstructorBase::Init(BuildingBase* owner) {
    ownerBuilding = owner;
    dependencies.clear();
    for (DependencyBase* dependency : GetGameObject().GetComponents<DependencyBase>())
        dependencies.emplace_back(dependency);
    activators.clear();
    for (ActivatorBase* activator : GetGameObject().GetComponents<ActivatorBase>())
        activators.emplace_back(activator);
    for (const platform::Ref<ActivatorBase>& activator : activators) {
        if (ActivatorBase* live = activator.Get())
            live->Prepare(false);
    }
}

void ConstructorBase::Refresh() {
    GetGameObject().SetActive(checkDependencies());
}

bool ConstructorBase::checkDependencies() {
    for (const platform::Ref<DependencyBase>& dependency : dependencies) {
        DependencyBase* live = dependency.Get();
        if (live && !live->Check())
            return false;
    }
    return true;
}

void ConstructorBase::Build(bool animate) {
    // A second payer in the same frame, or a reward answered twice, must not build the site again: that
    // would make a second building and count and report the construction twice.
    if (mIsBuilt)
        return;
    BuildStructure(animate);
    RunActivators(animate);
}

void ConstructorBase::BuildStructure(bool animate) {
    mIsBuilt = true;
    if (!constructionTemplate)
        return;
    platform::GameObject* built =
        ConfigurableExtensions::TarnInstantiate(*this, constructionTemplate, &GetTransform());
    if (!built)
        return;
    BuildingBase* building = built->GetComponent<BuildingBase>();
    if (!building) {
        GetLog().Error(
            fmt::format("[TARN] site '{}' built '{}', which has no building component; its sites stay unset",
                        GetGameObject().Name(), built->Name()));
        return;
    }
    building->Init(ownerBuilding.Get(), GetGameObject().Name(), animate);
}

void ConstructorBase::RunActivators(bool animate) {
    // Copied: an activator may switch objects (and so components) on and off while we walk.
    const std::vector<platform::Ref<ActivatorBase>> toRun = activators;
    for (const platform::Ref<ActivatorBase>& activator : toRun) {
        if (ActivatorBase* live = activator.Get())
            live->Activate(true, animate);
    }
}
