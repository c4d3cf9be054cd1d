/*
 * Builds a site's construction under the garage it belongs to. Init finds that garage among the
 * ancestors, and Build later uses it both as the door to open and as the parent of the new object.
 * Build then hands the object to the base class's owning building and runs the activators.
 */
#include "oilfield/driller_constructor.h"

#include <fmt/format.h>

#include "building_tree/building_base.h"
#include "configurable/configurable_extensions.h"
#include "frame/lazy.h"
#include "oilfield/driller_garage.h"
#include "platform/animation/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "player/player_oil.h"

using namespace platform;

void DrillerConstructor::Init(BuildingBase* owner) {
    // The garage is looked up before the base Init, so whatever that call sets off already finds
    // it.
    drillerGarage = GetComponentInParent<DrillerGarage>();
    Constructor::Init(owner);
}

void DrillerConstructor::Build(bool animate) {
    // Two payers in one frame would build twice: the site itself never marks itself built.
    if (mBuiltThisRun)
        return;
    // Set before any work, so a Build call reached from the new building's own Init stops at the
    // check above.
    mBuiltThisRun = true;
    DrillerGarage* garage = drillerGarage.Get();
    if (animate) {
        if (PlayerOil* player = Lazy::Of(*this).playerOil.Get())
            player->GetGameObject().SetActive(false);
        if (Animator* door = garage ? garage->animator.Get() : nullptr)
            door->SetTrigger("Open");
    }
    // Without a garage the construction goes under the site itself.
    Transform* parent = garage ? &garage->GetTransform() : &GetTransform();
    if (GameObject* built = ConfigurableExtensions::TarnInstantiate(*this, constructionTemplate, parent)) {
        if (auto* building = built->GetComponent<BuildingBase>())
            building->Init(ownerBuilding.Get(), GetGameObject().Name(), false);
        else
            GetLog().Error(fmt::format("[TARN] site '{}' built '{}', which has no building component",
                                       GetGameObject().Name(), built->Name()));
    }
    // Runs even when nothing was instantiated or the result has no building component.
    RunActivators(animate);
}
