/*
 * Describes the oil field's components and records to the platform's reflection: the names under
 * which fields and operations are known, and the rules an authored object has to meet. The check
 * functions at the top are handed to RequiresCheck during registration; each receives the
 * component under test and appends to the list of findings, without changing the scene. Some look
 * only inside their own object, while the socket rule searches the surrounding roots and the fence
 * rule climbs to the shop. Control enters through the registering function, which brings in the
 * types of the modules it builds on before adding its own.
 */
#include "oilfield/oilfield_types.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "actors/actors_types.h"
#include "actors/oil_shop.h"
#include "construction/construction_types.h"
#include "frame/frame_types.h"
#include "oilfield/driller.h"
#include "oilfield/driller_constructor.h"
#include "oilfield/driller_garage.h"
#include "oilfield/driller_state.h"
#include "oilfield/oil_connection_check.h"
#include "oilfield/oil_drip_plane.h"
#include "oilfield/oil_tank.h"
#include "oilfield/palette_check.h"
#include "oilfield/petrol_hole.h"
#include "oilfield/petrol_holes_area.h"
#include "oilfield/player_drill_connecter.h"
#include "oilfield/survey_center.h"
#include "oilfield/survey_checker.h"
#include "platform/animation/animator.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/media/hose.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "player/player_types.h"
#include "products/product_capacity_canvas.h"
#include "products/products_types.h"

using platform::Register;

namespace {

// Every driller the garage lets out may carry a hose to the tank at once, and a hose finding no free socket
// stays carried while the garage's countdown waits for it: the tank needs a socket more than the garage's
// most drillers.
void CheckTankSockets(const platform::Component& component, const platform::RuleScope& scope,
                      std::vector<platform::RuleFinding>& findings) {
    // The cast relies on this check being registered for DrillerGarage alone; attached to another
    // type it would read the wrong object.
    const int32_t most = static_cast<const DrillerGarage&>(component).maxDrillerAmount;
    std::vector<const OilTank*> tanks;
    // Shared by the two searches below, which differ only in the roots they start from. It
    // appends, so the tanks of several roots end up in one list.
    const auto collect = [&](std::span<platform::GameObject* const> roots) {
        platform::ForEachObjectIn(roots, [&](const platform::GameObject& object) {
            for (const OilTank* tank : object.GetComponents<OilTank>())
                tanks.push_back(tank);
        });
    };
    // Tanks under the scope's own roots take precedence. The scene's roots are searched only when
    // the first pass found none, so a tank in the scene is not judged when the scope already
    // brings one. With no tank in either place the loop below has nothing to do and the rule stays
    // silent.
    collect(scope.roots);
    if (tanks.empty())
        collect(scope.sceneRoots);
    for (const OilTank* tank : tanks) {
        // Each tank is measured alone; the sockets of two tanks are not added up. With
        // maxDrillerAmount 3 a tank needs 4 sockets: 3 give a finding, 4 pass. A negative amount
        // counts as 0, which still asks for one socket, and the clamp also keeps the conversion to
        // size_t from turning it into a huge number.
        const size_t sockets = tank->connections.size();
        if (sockets >= static_cast<size_t>(std::max(most, 0)) + 1)
            continue;
        // The path repeats the name under which the garage registers this field below, so a
        // renamed field has to be changed in both places.
        findings.push_back(
            {"fields/maxDrillerAmount",
             fmt::format("DrillerGarage lets out up to {} drillers, and the OilTank on '{}' has {} "
                         "socket{} for their hoses: it needs at least {}",
                         most, tank->GetGameObject().Name(), sockets, sockets == 1 ? "" : "s", most + 1)});
    }
}

// Building one hides the player, and nothing shows the player again.
void CheckNoDrillerSite(const platform::Component& component, const platform::RuleScope&,
                        std::vector<platform::RuleFinding>& findings) {
    // There is no condition: the mere presence of the component is the finding. The path is empty
    // because no single field is to blame.
    findings.push_back(
        {"", fmt::format("DrillerConstructor '{}' hides the player when it is built and nothing "
                         "shows the player again: drillers come from the garage's zone",
                         component.GetGameObject().Name())});
}

// Clicking the drill button is the only way a driver leaves the truck.
void CheckDrillButton(const platform::Component& component, const platform::RuleScope&,
                      std::vector<platform::RuleFinding>& findings) {
    // Stays false until one matching listener is found anywhere in the driller's object; one is
    // enough, and further buttons or listeners cannot reset it.
    bool bound = false;
    platform::ForEachObjectIn(component.GetGameObject(), [&](const platform::GameObject& object) {
        for (const platform::Button* button : object.GetComponents<platform::Button>()) {
            // Both halves must match. The target has to be this very component, so a button wired
            // to another driller does not count, and the operation is compared as text with the
            // name registered for Driller::Construct below. Renaming the operation there without
            // changing this string would make every driller report a missing button.
            for (const platform::ButtonListener& listener : button->onClick)
                bound = bound || (listener.target.Get() == &component && listener.operation == "Construct");
        }
    });
    if (!bound)
        findings.push_back({"", fmt::format("no button in driller '{}' calls its Construct: a driver could "
                                            "never drill nor leave the truck",
                                            component.GetGameObject().Name())});
}

// Holes are reached by driving, and the shop's fence closes round the field while a vehicle is driven:
// a hole beyond it could never be drilled.
void CheckHolesInsideFence(const platform::Component& component, const platform::RuleScope&,
                           std::vector<platform::RuleFinding>& findings) {
    // The fence belongs to the shop above the area in the hierarchy. Without a shop, or with its
    // boundaries unset, there is nothing to measure against and the rule passes.
    const OilShop* shop = component.GetComponentInParent<OilShop>();
    const platform::GameObject* fence = shop ? shop->boundaries.Get() : nullptr;
    if (!fence)
        return;
    // The fence is its walls: the rectangle their centres span.
    glm::vec2 low(0.0f), high(0.0f);
    // Tells whether a wall has been met yet. The first wall sets both corners outright; if the
    // zeros above took part, walls at x 10 and 30 would give a span of 0 to 30 instead of 10 to
    // 30.
    bool any = false;
    const platform::Transform& walls = fence->GetTransform();
    for (size_t i = 0; i < walls.ChildCount(); ++i) {
        const platform::GameObject& wall = walls.GetChild(i)->GetGameObject();
        // Only direct children that carry a collider themselves count as walls, so decoration
        // under the fence does not widen the rectangle.
        if (!wall.GetComponent<platform::Collider>())
            continue;
        // World positions, as for the area's centre below, so the two can be compared even though
        // their parents differ. The ground plane is x and z, which makes the y of these two-part
        // vectors hold the world z.
        const glm::vec3 at = wall.GetTransform().Position();
        low = any ? glm::min(low, glm::vec2(at.x, at.z)) : glm::vec2(at.x, at.z);
        high = any ? glm::max(high, glm::vec2(at.x, at.z)) : glm::vec2(at.x, at.z);
        any = true;
    }
    // A fence without colliders spans no rectangle; comparing against the zero corners would
    // report a finding about nothing.
    if (!any)
        return;
    const auto& area = static_cast<const PetrolHolesArea&>(component);
    const glm::vec3 centre = area.GetTransform().Position();
    // The farthest a hole can lie from the centre, as new holes are drawn between the minimum and
    // maximum distance in any direction. The minimum has no bearing on whether the fence is
    // crossed.
    const float reach = area.maxDistanceFromCenter;
    // A circle lies inside an upright rectangle exactly when its extent along both axes does, so
    // four comparisons suffice. With the centre at (0, 0), a reach of 20 and a fence of x -25..25
    // and z -15..25, the z side fails because -20 is less than -15. Touching the line through the
    // wall centres still passes.
    if (centre.x - reach >= low.x && centre.x + reach <= high.x && centre.z - reach >= low.y &&
        centre.z + reach <= high.y)
        return;
    findings.push_back(
        {"fields/maxDistanceFromCenter",
         fmt::format("PetrolHolesArea '{}' lays holes up to {:g} m from ({:g}, {:g}), past the "
                     "fence '{}' (x {:g}..{:g}, z {:g}..{:g}): a truck could not reach them",
                     component.GetGameObject().Name(), reach, centre.x, centre.z, fence->Name(), low.x,
                     high.x, low.y, high.y)});
}

}  // namespace

void RegisterOilfieldTypes() {
    // These calls come before the registrations that lean on them, such as DrillerConstructor
    // naming Constructor as its base. A new dependency on another module's types belongs in this
    // group.
    RegisterFrameTypes();
    RegisterProductsTypes();
    RegisterPlayerTypes();
    RegisterConstructionTypes();
    RegisterActorsTypes();

    // Drillers and their records; the record's members are stored in this order.
    Register<DrillerState>("DrillerState", "DrillerState")
        .Field("position", &DrillerState::position)
        .Field("isConstructed", &DrillerState::isConstructed)
        .Field("connectedSlotId", &DrillerState::connectedSlotId)
        .Field("oilAmount", &DrillerState::oilAmount)
        .Field("petrolHole", &DrillerState::petrolHole)
        .Field("initialAmount", &DrillerState::initialAmount)
        .Field("storageKey", &DrillerState::storageKey);
    // The operation name "Construct" is the string CheckDrillButton looks for in the button
    // listeners. That rule is a warning, in contrast to the plain field and entry requirements,
    // which name no severity here.
    Register<Driller>("Driller", "Driller")
        .RequiresCheck("a drill button", CheckDrillButton, platform::RuleSeverity::Warning)
        .RequiresField("ropeEnd")
        .RequiresField("hp")
        .RequiresField("exitPosition")
        .RequiresEntries("detectorImages", 4)
        .RequiresEntries("oilSpillfxList", 2)
        .Operation("Construct", &Driller::Construct)
        .Field("hp", &Driller::hp)
        .Field("drip", &Driller::drip)
        .Field("detectorImage", &Driller::detectorImage)
        .Field("exitPosition", &Driller::exitPosition)
        .Field("truckAnimator", &Driller::truckAnimator)
        .Field("drillerAnimator", &Driller::drillerAnimator)
        .Field("ropeStart", &Driller::ropeStart)
        .Field("ropeEnd", &Driller::ropeEnd)
        .Field("frontWheelPivots", &Driller::frontWheelPivots)
        .Field("wheels", &Driller::wheels)
        .Field("isInitializedAtStart", &Driller::isInitializedAtStart)
        .Field("camDistance", &Driller::camDistance)
        .Field("detectorImages", &Driller::detectorImages)
        .Field("_productCapacityCanvas", &Driller::_productCapacityCanvas)
        .Field("oilSpillfxList", &Driller::oilSpillfxList)
        .Field("detectorDistanceOffset", &Driller::detectorDistanceOffset)
        .Field("strokeCircle", &Driller::strokeCircle)
        .Field("alphaCircle", &Driller::alphaCircle)
        .Field("startSound", &Driller::startSound)
        .Field("drillSound", &Driller::drillSound)
        .Field("plugSound", &Driller::plugSound);
    Register<OilDripPlane>("OilDripPlane", "OilDripPlane");

    // The garage and the pallets that unlock it.
    Register<DrillerGarage>("DrillerGarage", "DrillerGarage")
        .Configurable()
        .RequiresCheck("a socket for every driller's hose", CheckTankSockets, platform::RuleSeverity::Warning)
        .RequiresField("drillerTemplate")
        .RequiresOnObject<PaletteCheck>()
        .Operation("SetDrillerProductionTime", &DrillerGarage::SetDrillerProductionTime)
        .Operation("SetOilAmount", &DrillerGarage::SetOilAmount)
        .Field("animator", &DrillerGarage::animator)
        .Field("unlockObject", &DrillerGarage::unlockObject)
        .Field("maxDrillerAmount", &DrillerGarage::maxDrillerAmount)
        .Field("drillerProductionTime", &DrillerGarage::drillerProductionTime)
        .Field("oilAmountForDriller", &DrillerGarage::oilAmountForDriller)
        .Field("progressImage", &DrillerGarage::progressImage)
        .Field("timerText", &DrillerGarage::timerText)
        .Field("drillerTemplate", &DrillerGarage::drillerTemplate)
        .Field("adImageObject", &DrillerGarage::adImageObject);
    // Its rule reports every instance, so placing this component anywhere in checked content
    // yields a warning, whatever its fields hold.
    Register<DrillerConstructor>("DrillerConstructor", "DrillerConstructor")
        .Base<Constructor>()
        .RequiresCheck("a site that shows the player again", CheckNoDrillerSite,
                       platform::RuleSeverity::Warning);
    // Complete is overloaded: a static form takes the process and a member form takes nothing. The
    // cast picks the member form; without it the address would be ambiguous and the line would not
    // compile.
    Register<PaletteCheck>("PaletteCheck", "PaletteCheck")
        .Operation("Complete", static_cast<void (PaletteCheck::*)()>(&PaletteCheck::Complete))
        .Field("lockedPlane", &PaletteCheck::lockedPlane);

    // The field, its holes and the prospection that refills it.
    Register<PetrolAreaHolder>("PetrolAreaHolder", "PetrolAreaHolder")
        .Field("positions", &PetrolAreaHolder::positions)
        .Field("names", &PetrolAreaHolder::names);
    // The fence rule reads maxDistanceFromCenter, whose name here also appears in the path of its
    // finding. The petrolAreaHolder member is left out because it is filled from the store or from
    // the child holes while running.
    Register<PetrolHolesArea>("PetrolHolesArea", "PetrolHolesArea")
        .RequiresField("petrolHoleTemplate")
        .RequiresCheck("holes inside the shop's fence", CheckHolesInsideFence,
                       platform::RuleSeverity::Warning)
        .Field("petrolHoleTemplate", &PetrolHolesArea::petrolHoleTemplate)
        .Field("startingCount", &PetrolHolesArea::startingCount)
        .Field("minDistanceFromCenter", &PetrolHolesArea::minDistanceFromCenter)
        .Field("maxDistanceFromCenter", &PetrolHolesArea::maxDistanceFromCenter);
    // The claiming driller and the owning area are not registered: both are links made while
    // running, and the area can be found again through the parents.
    Register<PetrolHole>("PetrolHole", "PetrolHole")
        .Field("indicator", &PetrolHole::indicator)
        .Field("oilAmount", &PetrolHole::oilAmount);
    Register<ProspectionChecker>("ProspectionChecker", "ProspectionChecker");
    // The distances are this component's own fields, separate from the ones of the same name on
    // PetrolHolesArea, and CheckHolesInsideFence reads only the area's.
    Register<ProspectionCenter>("ProspectionCenter", "ProspectionCenter")
        .Operation("Prospect", &ProspectionCenter::Prospect)
        .Field("vcam", &ProspectionCenter::vcam)
        .Field("maxPetrolHole", &ProspectionCenter::maxPetrolHole)
        .Field("minDistanceFromCenter", &ProspectionCenter::minDistanceFromCenter)
        .Field("maxDistanceFromCenter", &ProspectionCenter::maxDistanceFromCenter)
        .Field("prospectionPoint", &ProspectionCenter::prospectionPoint)
        .Field("animator", &ProspectionCenter::animator)
        .Field("progressImage", &ProspectionCenter::progressImage)
        .Field("adImage", &ProspectionCenter::adImage)
        .Field("radarImage", &ProspectionCenter::radarImage);

    // The tank, its sockets and the hoses carried to it.
    Register<OilTankDrillerConnection>("OilTankDrillerConnection", "OilTankDrillerConnection")
        .Field("tankSlot", &OilTankDrillerConnection::tankSlot);
    // Three models and three animators match the levels 0 to 2 and the three default capacities,
    // so a further level needs an entry in each list as well as a higher kMaxLevel. The single
    // socket asked for here is only the floor; the garage's rule raises it with the number of
    // drillers. Capacity, current animator, reserved oil and the HUD links are absent because they
    // are worked out while running.
    Register<OilTank>("OilTank", "OilTank")
        .RequiresEntries("connections", 1)
        .RequiresEntries("oilTanks", 3)
        .RequiresEntries("_tankAnimators", 3)
        .Field("connections", &OilTank::connections)
        .Field("_tankVolumes", &OilTank::_tankVolumes)
        .Field("volumeTransferPerPipe", &OilTank::volumeTransferPerPipe)
        .Field("exclamationCanvas", &OilTank::exclamationCanvas)
        .Field("oilTanks", &OilTank::oilTanks)
        .Field("_productCapacityCanvas", &OilTank::_productCapacityCanvas)
        .Field("_tankAnimators", &OilTank::_tankAnimators)
        .Field("confettiFx", &OilTank::confettiFx);
    Register<PlayerDrillConnecter>("PlayerDrillConnecter", "PlayerDrillConnecter");
    Register<OilConnectionCheck>("OilConnectionCheck", "OilConnectionCheck")
        .Field("dependentObjects", &OilConnectionCheck::dependentObjects);
}
