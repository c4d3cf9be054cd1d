/*
 * Turns the running scene into one Sighting: plain names, positions, counts and tap paths that a
 * planner can read without touching scene objects. Eyes::Look refreshes its census first, and
 * nearly everything after that takes its objects from the census, so a look sees one consistent
 * set. The helpers each fill their own part of the same Sighting, and what they cannot find stays
 * at its default instead of failing the look. The steered transform is handed out separately,
 * because it is a pointer into the live scene.
 */
#include "autopilot/sighting.h"

#include <charconv>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "autopilot/census.h"
#include "autopilot/planner.h"
#include "autopilot/site_reading.h"
#include "building_tree/constructor_base.h"
#include "construction/constructor_dependency.h"
#include "construction/constructor_product_interactor.h"
#include "employees/hire_employee_definition.h"
#include "employees/hire_employee_zone.h"
#include "factories/pallette.h"
#include "factories/robotic_arm_plastic.h"
#include "factories/tire_factory.h"
#include "frame/current_game.h"
#include "frame/lazy.h"
#include "fuel/car_washer.h"
#include "fuel/gas_station.h"
#include "fuel/pump.h"
#include "fuel/pump_trigger.h"
#include "logistics/crane_area.h"
#include "logistics/forklift.h"
#include "logistics/forklift_holder.h"
#include "logistics/hangar.h"
#include "logistics/truck_area.h"
#include "money/money_interactor.h"
#include "money/money_stacker_generic.h"
#include "oilfield/driller.h"
#include "oilfield/driller_garage.h"
#include "oilfield/oil_tank.h"
#include "oilfield/petrol_hole.h"
#include "oilfield/player_drill_connecter.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_click.h"
#include "player/player.h"
#include "player/player_oil.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/allocater_interactor_base.h"
#include "products/jobs/actor_demand_job_base.h"
#include "products/jobs/actor_supply_job_base.h"
#include "products/product_allocater_base.h"
#include "products/product_container.h"
#include "products/product_container_base.h"
#include "upgrades/upgrade_popup_interactor.h"
#include "upgrades/upgrades_popup.h"
#include "upgrades/upgrades_popup_item.h"

namespace {

using platform::GameObject;

/// Every kind of object the autopilot looks at.
using SceneCensus =
    Census<ConstructorBase, AllocaterInteractorBase, MoneyStackerGeneric, HireEmployeeZone,
           UpgradePopupInteractor, UpgradesPopup, platform::NavMeshSurface, platform::NavMeshHole, Hangar,
           Forklift, RoboticArmPlastic, platform::Collider, Pump, CraneArea, TruckArea, CarWasher, Driller,
           DrillerGarage, PetrolHole, OilTank>;

/// What the player steers while at a wheel: the forks of the driven forklift, or the driven driller truck.
platform::Transform* SteeredPoint(const SceneCensus& census) {
    // A driven forklift is preferred to a driven truck. If it has no ForkliftHolder below it the
    // answer is null, and the trucks are not tried.
    if (Forklift* forklift = census.First<Forklift>();
        forklift && forklift->state == Forklift::States::Moving && forklift->player.Get()) {
        ForkliftHolder* forks = forklift->GetGameObject().GetComponentInChildren<ForkliftHolder>();
        return forks ? &forks->GetTransform() : nullptr;
    }
    for (Driller* driller : census.Active<Driller>()) {
        if (driller->player.Get())
            return &driller->GetTransform();
    }
    return nullptr;
}

/// The goal site and every site it waits for, however indirectly, as the sites' signs say what each
/// waits for; none when the scene has no goal site.
std::set<const ConstructorBase*> CriticalSites(const std::vector<ConstructorBase*>& sites) {
    // A worklist walk over the dependency graph: open holds sites still to expand, critical those
    // already expanded. If the goal waits for A and B, and both wait for C, then C is pushed twice
    // but expanded once.
    std::set<const ConstructorBase*> critical;
    std::vector<const ConstructorBase*> open;
    for (const ConstructorBase* site : sites) {
        // The object's own name is compared, not its SitePath, so the goal is found under whatever
        // parent it stands. Several objects of that name would all be starting points.
        const std::string& name = site->GetGameObject().Name();
        if (name == PilotTunables::kGoalSite)
            open.push_back(site);
    }
    while (!open.empty()) {
        const ConstructorBase* site = open.back();
        open.pop_back();
        // Drops empty references from the dependency lists, and sites seen before. The second
        // check is also what ends the loop when sites wait for each other in a circle.
        if (!site || !critical.insert(site).second)
            continue;
        for (const auto& dependency : site->dependencies) {
            // Dependencies of other types name no sites to build first, so they add nothing to the
            // walk.
            if (const auto* needs = dynamic_cast<const ConstructorDependency*>(dependency.Get())) {
                for (const auto& before : needs->constructors)
                    open.push_back(before.Get());
            }
        }
    }
    return critical;
}

/// The HUD's button that switches the forklift between forward and reverse.
constexpr const char* kGearButtonName = "GearButton";

/// A place that is no site, named after its shop: "Lodge/HireZone".
std::string PlaceName(const GameObject& object) {
    const std::string shop = SitePath(object);
    return shop.empty() ? object.Name() : shop + "/" + object.Name();
}

// A product without a definition still gets a name, so it is counted under "(none)" instead of
// vanishing from the totals.
std::string KindName(const ProductDefinitionBase* kind) {
    return kind ? kind->Name() : "(none)";
}

void LookAtPlayer(Player& player, Sighting& sighting) {
    const GameObject& object = player.GetGameObject();
    sighting.player = object.GetTransform().Position();
    auto* container = object.GetComponent<ProductContainerBase>();
    // The position is already recorded here; without a container only the capacity and the carried
    // products stay at their defaults.
    if (!container)
        return;
    sighting.capacity = container->Capacity();
    // References that no longer lead to an item are skipped, so carriedCount counts real items and
    // can be lower than the length of the container's list.
    for (const auto& product : container->products) {
        if (const ProductItem* item = product.Get()) {
            ++sighting.carried[KindName(item->definition.Get())];
            ++sighting.carriedCount;
        }
    }
}

/// The open site's price as its pad shows it; none when the pad is hidden or takes no payment.
std::optional<SiteSighting> LookAtSite(ConstructorBase& site) {
    const GameObject* pad = OwnPad(site.GetGameObject());
    // Look lists a site that ends here neither as built nor as open, so a site whose pad is not
    // showing yet stays out of the plan.
    if (!pad || !pad->ActiveInHierarchy())
        return std::nullopt;
    SiteSighting seen;
    seen.name = SitePath(site.GetGameObject());
    seen.pad = pad->GetTransform().Position();
    const GameObject& payment = *pad;
    // A MoneyInteractor is asked first, and when there is one the products branch is not read. A
    // pad with neither component still yields its name and position, with the price fields left at
    // their defaults.
    if (auto* money = payment.GetComponent<MoneyInteractor>()) {
        seen.money = money->RequiredMoney();
        seen.fullMoney = money->moneyAmount;
    } else if (auto* products = payment.GetComponent<ConstructorProductInteractor>()) {
        seen.money = products->requiredMoney();
        seen.fullMoney = products->moneyAmount;
        for (const RequirementItem& item : products->requirements.items) {
            const std::string kind = KindName(item.productDefinition.Get());
            // Only amounts above zero count as wanted, while the full list names every
            // requirement. Amounts of 3 and 0 give one entry in products but two in fullProducts,
            // the second beginning with "0".
            if (item.amount > 0)
                seen.products.push_back({kind, item.amount});
            seen.fullProducts.push_back(fmt::format("{} {}", item.amount, kind));
        }
    }
    return seen;
}

/// The loads of the pallets in `container` (a stack, or the forks), by kind; `full` counts the pallets
/// whose load is complete.
void LookAtPallets(ProductContainerBase& container, std::map<std::string, int>& load, int& loaded,
                   int& full) {
    // Items that are no pallet and pallets without goods are passed over, so loaded counts only
    // pallets carrying something. The three outputs are added to and not reset, so the caller must
    // start them at zero.
    for (const auto& product : container.products) {
        ProductItem* item = product.Get();
        Pallette* pallet = item ? item->GetComponent<Pallette>() : nullptr;
        ProductContainerBase* goods = pallet ? pallet->Load() : nullptr;
        if (!goods || goods->ProductCount() == 0)
            continue;
        ++loaded;
        // With a barrelCapacity of 4, a pallet holding 4 raises both loaded and full; one holding
        // 3 raises only loaded.
        full += goods->ProductCount() >= pallet->barrelCapacity ? 1 : 0;
        for (const auto& good : goods->products) {
            if (const ProductItem* barrel = good.Get())
                ++load[KindName(barrel->definition.Get())];
        }
    }
}

// Lets the definition fields of the forks and the arms be passed as they are; an empty reference
// ends up as "(none)" through the pointer version.
std::string KindName(const platform::Ref<ProductDefinition>& kind) {
    return KindName(kind.Get());
}

/// The zones' products, as the forks unload them: what the player learns from the zones' signs.
std::vector<std::string> ZoneProducts(const GameObject& zone, const ForkliftHolder& forks,
                                      const std::vector<std::string>& rolls) {
    // The tag alone decides the list. A tag not handled below gives an empty list, which is how
    // LookAtForklift tells an unloading zone from any other trigger.
    if (zone.CompareTag("DropZone")) {
        return {KindName(forks.greenProductDefinition), KindName(forks.redProductDefinition),
                KindName(forks.blueProductDefinition)};
    }
    if (zone.CompareTag("GasDropZone"))
        return {KindName(forks.gasProductDefinition)};
    if (zone.CompareTag("TireFactory"))
        return {KindName(forks.greenProductDefinition)};
    if (zone.CompareTag("DropZonePlastic")) {
        // Plastic pallets unload themselves at the truck's zone.
        std::vector<std::string> products{KindName(forks.carTireDefinition)};
        // The rolls come from the active arms, so without such an arm the zone lists tires alone.
        // Two arms making the same roll put its name in twice.
        products.insert(products.end(), rolls.begin(), rolls.end());
        return products;
    }
    return {};
}

/// Whether the zone takes one more product now, as its gauge shows.
bool ZoneRoom(GameObject& zone) {
    // The station is looked for among the parents, since the zone is only a part of it. A missing
    // station, factory or container counts as no room: the zone is still listed, but as full.
    if (zone.CompareTag("GasDropZone")) {
        GasStation* station = zone.GetComponentInParent<GasStation>();
        return station && station->HasSpace() && station->CanTakeBarrel();
    }
    if (zone.CompareTag("TireFactory")) {
        TireFactory* factory = zone.GetComponent<TireFactory>();
        // A whole barrel must fit. With a maxVolume of 100 and 20 per barrel, a volume of 80 still
        // has room (80 + 20 = 100) and 81 has none.
        return factory && factory->maxVolume >= factory->currentVolume() + factory->oilPerBarrel;
    }
    auto* container = zone.GetComponent<ProductContainerBase>();
    return container && container->ProductCount() < container->Capacity();
}

void LookAtForklift(const platform::World& world, const SceneCensus& census, Sighting& sighting) {
    std::vector<ZoneSighting> factories;
    std::vector<std::string> rolls;
    // Gathered before the triggers are walked, because ZoneProducts needs the complete list for
    // whichever zone comes first.
    for (const RoboticArmPlastic* arm : census.Active<RoboticArmPlastic>())
        rolls.push_back(KindName(arm->plasticRollDefinition));
    Forklift* forklift = census.First<Forklift>();
    ForkliftHolder* forks =
        forklift ? forklift->GetGameObject().GetComponentInChildren<ForkliftHolder>() : nullptr;
    // Zones and pallets matter only to the forks, so without an active forklift that has a
    // ForkliftHolder none of them are recorded, and sighting.forklift stays empty.
    if (!forklift || !forks || !forklift->GetGameObject().ActiveInHierarchy())
        return;
    ForkliftSighting seen;
    seen.position = forklift->GetTransform().Position();
    seen.forks = forks->GetTransform().Position();
    seen.driven = forklift->state == Forklift::States::Moving && forklift->player.Get();
    // The exit button's path is filled in only while the button is showing, so a path here also
    // says that it can be seen. The gear button is looked up by name in the world instead.
    if (const GameObject* exit = forklift->exitButton.Get(); exit && exit->ActiveInHierarchy())
        seen.exitButton = TapPathOf(*exit);
    if (const GameObject* gear = world.Find(kGearButtonName))
        seen.gearButton = TapPathOf(*gear);
    seen.forward = forklift->forward;
    if (ProductContainer* onForks = forks->forkliftPalletteContainer.Get()) {
        // LookAtPallets demands both counters, but for the forks they are dropped. seen.pallets
        // comes from ProductCount, so an empty pallet on the forks is included: one loaded and one
        // empty pallet give 2.
        int full = 0;
        seen.capacity = onForks->Capacity();
        seen.pallets = onForks->ProductCount();
        int loaded = 0;
        LookAtPallets(*onForks, seen.load, loaded, full);
    }
    // One pass sorts all tagged triggers into pallet stacks and unloading zones; a trigger that is
    // neither falls through both branches.
    for (platform::Collider* trigger : census.Active<platform::Collider>()) {
        GameObject& zone = trigger->GetGameObject();
        if (!trigger->isTrigger || zone.Tag().empty())
            continue;
        // The middle of the trigger's box is the target, since the object's own origin may lie
        // elsewhere. The height is set to 0 below, so that the target is not halfway up the box.
        const glm::vec3 centre = trigger->Bounds().Center();
        if (zone.CompareTag("Pallette")) {
            auto* stack = zone.GetComponent<ProductContainerBase>();
            PalletSighting pallets{PlaceName(zone), {centre.x, 0.0f, centre.z}, {}, 0, 0};
            std::map<std::string, int> load;
            if (stack)
                LookAtPallets(*stack, load, pallets.pallets, pallets.fullPallets);
            // Covers a missing container as well as a stack with only empty pallets: the count has
            // stayed 0 in both cases, and there is nothing to fetch.
            if (pallets.pallets == 0)
                continue;
            // The map is sorted by name, so a stack of mixed goods is reported under its
            // alphabetically first kind.
            pallets.product = load.begin()->first;
            sighting.pallets.push_back(std::move(pallets));
        } else if (std::vector<std::string> products = ZoneProducts(zone, *forks, rolls); !products.empty()) {
            ZoneSighting place{
                PlaceName(zone), {centre.x, 0.0f, centre.z}, std::move(products), ZoneRoom(zone)};
            // A factory turns a barrel into a product worth more than the crane pays for the barrel.
            (zone.CompareTag("TireFactory") ? factories : sighting.zones).push_back(std::move(place));
        }
    }
    // Factories go in front, and each group keeps its order. Triggers met as truck zone, factory,
    // gas zone end up as factory, truck zone, gas zone, so a reader taking the first match prefers
    // the factory.
    sighting.zones.insert(sighting.zones.begin(), std::make_move_iterator(factories.begin()),
                          std::make_move_iterator(factories.end()));
    sighting.forklift = std::move(seen);
}

void LookAtPumps(const SceneCensus& census, const Player* player, Sighting& sighting) {
    for (Pump* pump : census.Active<Pump>()) {
        const PumpTrigger* pick = pump->EmployeePickPoint.Get();
        const PumpTrigger* plug = pump->EmployeePlugPoint.Get();
        const GameObject* gun = pump->PumpGun.Get();
        // Both points and the gun are dereferenced below, so a pump lacking one of them is left
        // out altogether.
        if (!pick || !plug || !gun)
            continue;
        bool held = false;
        // The gun may hang several levels below the player, so the whole chain of parents is
        // climbed until the player or the root is reached. With no player the loop does not run
        // and held stays false.
        for (const platform::Transform* at = gun->GetTransform().Parent(); player && at && !held;
             at = at->Parent())
            held = &at->GetGameObject() == &player->GetGameObject();
        sighting.pumps.push_back({PlaceName(pump->GetGameObject()), pick->GetTransform().Position(),
                                  plug->GetTransform().Position(), pump->IsAvailable(), held});
    }
}

/// Which business pays onto each money stack, as the stack's sign shows.
std::map<const MoneyStackerGeneric*, std::string> StackSources(const SceneCensus& census) {
    // Later loops overwrite earlier ones, so a stack shared by a crane and a pump is labelled
    // "pumps". A business without a stack writes under the null key, which does no harm because
    // Look searches only for real stacks.
    std::map<const MoneyStackerGeneric*, std::string> sources;
    for (const CraneArea* crane : census.Active<CraneArea>())
        sources[crane->moneyStackerGeneric.Get()] = "crane";
    for (const TruckArea* truck : census.Active<TruckArea>())
        sources[truck->moneyStacker.Get()] = "truck";
    for (const Pump* pump : census.Active<Pump>())
        sources[pump->moneyStacker.Get()] = "pumps";
    for (const CarWasher* washer : census.Active<CarWasher>())
        sources[washer->money.Get()] = "wash";
    return sources;
}

void LookAtField(const SceneCensus& census, const Player* player, Sighting& sighting) {
    for (Driller* driller : census.Active<Driller>()) {
        // A truck that is finishing is not reported at all, so neither its oil nor its position
        // enters the plan.
        if (driller->IsFinishing())
            continue;
        DrillerSighting seen;
        seen.name = PlaceName(driller->GetGameObject());
        seen.position = driller->GetTransform().Position();
        seen.driven = static_cast<bool>(driller->player.Get());
        seen.drilled = driller->isConstructed;
        seen.oil = driller->drillerState.oilAmount;
        // Only direct children of a showing canvas are examined. If several active children carry
        // a Button, the last one wins; if none does, the path stays empty.
        if (const GameObject* canvas = driller->drillerCanvas.Get(); canvas && canvas->ActiveInHierarchy()) {
            for (size_t i = 0; i < canvas->GetTransform().ChildCount(); ++i) {
                const GameObject& child = canvas->GetTransform().GetChild(i)->GetGameObject();
                if (child.ActiveInHierarchy() && child.GetComponent<platform::Button>())
                    seen.drillButton = TapPathOf(child);
            }
        }
        sighting.drillers.push_back(std::move(seen));
    }
    if (DrillerGarage* garage = census.First<DrillerGarage>()) {
        const auto* zone = garage->GetGameObject().GetComponent<platform::Collider>();
        // The collider's centre is preferred as the place to walk to; the garage's own position
        // serves only when it has no collider.
        const glm::vec3 centre = zone ? zone->Bounds().Center() : garage->GetTransform().Position();
        // A truck can be had only if the garage is unlocked, its timer has run out and the number
        // of trucks is below the limit: 2 active of at most 2 means no.
        sighting.garage = GarageSighting{{centre.x, 0.0f, centre.z},
                                         garage->unlocked() && garage->timer() <= 0 &&
                                             garage->activeDrillerCount < garage->maxDrillerAmount};
    }
    for (PetrolHole* hole : census.Active<PetrolHole>()) {
        // A hole that already has a driller is taken, so only free ones are listed.
        if (!hole->driller.Get())
            sighting.holes.push_back(hole->GetTransform().Position());
    }
    if (OilTank* tank = census.First<OilTank>()) {
        sighting.tank = tank->GetTransform().Position();
        sighting.tankOil = static_cast<float>(tank->CurrentVolume());
    }
    const PlayerDrillConnecter* hoses =
        player ? player->GetGameObject().GetComponent<PlayerDrillConnecter>() : nullptr;
    sighting.holdsHose = hoses && !hoses->drillers.empty();
}

void LookAtUpgrades(const SceneCensus& census, Sighting& sighting) {
    for (UpgradePopupInteractor* pad : census.Active<UpgradePopupInteractor>()) {
        if (!pad->disable)
            sighting.upgraders.push_back(
                {pad->GetGameObject().Name(), pad->GetGameObject().GetTransform().Position()});
    }
    for (UpgradesPopup* popup : census.Active<UpgradesPopup>()) {
        // Set before the rows are read, so an open popup is known even when none of its rows can
        // be bought.
        sighting.popupOpen = true;
        for (const auto& row : popup->items) {
            const UpgradesPopupItem* item = row.Get();
            const platform::Button* buy = item ? item->buyButton.Get() : nullptr;
            const platform::TextLabel* price = item ? item->orangeText.Get() : nullptr;
            // An offer is something to press by its tap path, so the button must be enabled,
            // showing and have an area to tap, besides having a price label to read.
            if (!buy || !price || !buy->interactable || !buy->GetGameObject().ActiveInHierarchy() ||
                !platform::HasTapArea(buy->GetGameObject())) {
                continue;
            }
            int32_t amount = 0;
            const std::string& text = price->text;
            // The whole text must be digits with at most a leading minus. "250" is read as 250,
            // while "1,200" stops at the comma and is skipped, as are an empty label and a number
            // too large for 32 bits.
            const auto read = std::from_chars(text.data(), text.data() + text.size(), amount);
            // A label that is no number ("MAX") sells nothing for money.
            if (read.ec != std::errc() || read.ptr != text.data() + text.size())
                continue;
            const platform::TextLabel* title = item->titleText.Get();
            sighting.offers.push_back({title ? title->text : item->GetGameObject().Name(), amount,
                                       TapPathOf(buy->GetGameObject())});
        }
    }
}

}  // namespace

// Climbs from the object to its root, collecting a segment per level, then joins them in reverse.
// The third active "Row" of a "List" gives "List/Row[2]/Buy" for its button. Inactive namesakes
// are not numbered, so a path holds only while the same siblings stay active and in order; build
// it anew for each look.
std::string TapPathOf(const GameObject& object) {
    std::vector<std::string> segments;
    for (const platform::Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        const GameObject& node = at->GetGameObject();
        int before = 0;
        // Returns false on reaching the node itself, which ends either loop below. Thus only
        // siblings standing before the node are counted.
        const auto count = [&](const GameObject& sibling) {
            if (&sibling == &node)
                return false;
            before += sibling.Name() == node.Name() && sibling.ActiveInHierarchy() ? 1 : 0;
            return true;
        };
        if (const platform::Transform* parent = at->Parent()) {
            // The body is empty because count does the work in the condition; the index test must
            // come first, so that GetChild is not asked beyond the last child.
            for (size_t i = 0; i < parent->ChildCount() && count(parent->GetChild(i)->GetGameObject()); ++i) {
            }
        } else if (const platform::World* world = node.GetWorld()) {
            // A root has no parent to list its siblings, so the world's other roots take that
            // part.
            for (const auto& root : world->Roots()) {
                if (!count(*root))
                    break;
            }
        }
        // The first of its name goes without an index, so "Row" and "Row[1]" are the first and
        // second.
        segments.push_back(before == 0 ? node.Name() : fmt::format("{}[{}]", node.Name(), before));
    }
    std::string path;
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment)
        path += (path.empty() ? "" : "/") + *segment;
    return path;
}

// Defined here so that the census and all the scene types it names stay out of the header.
struct Eyes::Index {
    SceneCensus census;
};

Eyes::Eyes() : mIndex(std::make_unique<Index>()) {}
// Must stand after the definition of Index: the unique_ptr can delete it only where the type is
// complete.
Eyes::~Eyes() = default;

// Builds a new census for this one look and throws it away. For repeated looks keep an Eyes, whose
// census lives on between calls.
Sighting Look(platform::Process& process) {
    return Eyes().Look(process);
}

Sighting Eyes::Look(platform::Process& process, platform::Transform** steered) {
    Sighting sighting;
    platform::World& world = process.GetWorld();
    SceneCensus& census = mIndex->census;
    // Must come before every use of the census below, since SteeredPoint and all the helpers read
    // what this call gathers.
    census.Refresh(world, world.GetClock().UnscaledTime());
    // Written on each look that asks for it, and null when nobody is at a wheel, so a caller's old
    // pointer does not linger.
    if (steered)
        *steered = SteeredPoint(census);
    sighting.money = CurrentGame(process).money.Get();
    if (const platform::Transform* camera = Lazy::Of(process).mainCameraTransform.Get())
        sighting.cameraYaw = camera->EulerAngles().y;
    // An inactive player is not read here, which leaves the position and the carried products at
    // their defaults.
    if (Player* player = Lazy::Of(process).player.Get();
        player && player->GetGameObject().ActiveInHierarchy())
        LookAtPlayer(*player, sighting);

    // Takes all sites, not just the active ones: a hidden site can be the link between the goal
    // and a visible one, and the chain would break without it.
    const std::set<const ConstructorBase*> onTheWay = CriticalSites(census.All<ConstructorBase>());
    for (ConstructorBase* site : census.Active<ConstructorBase>()) {
        if (site->isBuilt()) {
            sighting.built.push_back(SitePath(site->GetGameObject()));
        } else if (auto seen = LookAtSite(*site)) {
            // When the scene has no goal site the set is empty, and every open site counts as
            // critical instead of none.
            seen->critical = onTheWay.empty() || onTheWay.contains(site);
            sighting.sites.push_back(std::move(*seen));
        }
    }
    for (AllocaterInteractorBase* point : census.Active<AllocaterInteractorBase>()) {
        const ProductAllocaterBase* allocator = point->allocater.Get();
        if (!allocator)
            continue;
        std::vector<std::string> products;
        for (const auto& kind : allocator->definitions)
            products.push_back(KindName(kind.Get()));
        const glm::vec3 position = point->GetGameObject().GetTransform().Position();
        const std::string& name = allocator->GetGameObject().Name();
        // A supply job makes the place a source even if it has a demand job too. A place with
        // neither job is not listed.
        if (allocator->supplyJob) {
            sighting.sources.push_back({name, position, std::move(products)});
        } else if (ProductContainerBase* container = allocator->container.Get();
                   allocator->demandJob && container) {
            // Its stack's label shows how full it is.
            const int room = container->Capacity() - container->ProductCount();
            // A full place is left out: capacity 20 holding 20 gives room 0, and there is nothing
            // to bring. With 17 in it the room is 3.
            if (room > 0)
                sighting.demands.push_back({name, position, std::move(products), room});
        }
    }
    const std::map<const MoneyStackerGeneric*, std::string> sources = StackSources(census);
    for (MoneyStackerGeneric* stack : census.Active<MoneyStackerGeneric>()) {
        const auto source = sources.find(stack);
        // A stack that no crane, truck, pump or washer claims is kept under "other", so its money
        // is still seen.
        sighting.stacks.push_back({stack->GetGameObject().Name(),
                                   stack->GetGameObject().GetTransform().Position(), stack->TotalMoney(),
                                   source == sources.end() ? "other" : source->second});
    }
    for (HireEmployeeZone* zone : census.Active<HireEmployeeZone>()) {
        // There may be no current worker; the zone is still listed, with a price of 0.
        const HireEmployeeDefinition* worker = zone->currentDefinion();
        sighting.hires.push_back({PlaceName(zone->GetGameObject()),
                                  zone->GetGameObject().GetTransform().Position(), zone->currentDefIndex(),
                                  worker ? worker->price : 0, zone->requiredMoney(), zone->available,
                                  zone->hire});
    }
    LookAtUpgrades(census, sighting);
    LookAtForklift(world, census, sighting);
    // Here and in LookAtField the player is passed without asking whether it is active, so a held
    // gun or hose is noticed even while the player's object is hidden.
    LookAtPumps(census, Lazy::Of(process).player.Get(), sighting);
    LookAtField(census, Lazy::Of(process).player.Get(), sighting);
    for (const platform::NavMeshSurface* floor : census.Active<platform::NavMeshSurface>()) {
        sighting.floors.push_back({floor->GetGameObject().Name(),
                                   floor->GetGameObject().GetTransform().Position(), floor->size.x,
                                   floor->size.z});
    }
    for (const platform::NavMeshHole* hole : census.Active<platform::NavMeshHole>())
        sighting.yards.push_back(hole->WorldFootprint());
    // The presence of a Hangar component in the census decides this; nothing about its state is
    // asked.
    sighting.tookOff = census.First<Hangar>() != nullptr;
    return sighting;
}
