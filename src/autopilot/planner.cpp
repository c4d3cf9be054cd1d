#include "autopilot/planner.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "autopilot/steering.h"

namespace {

int Carried(const Sighting& sighting, const std::string& product) {
    const auto found = sighting.carried.find(product);
    return found == sighting.carried.end() ? 0 : found->second;
}

const SourceSighting* SourceOf(const Sighting& sighting, const std::string& product) {
    for (const SourceSighting& source : sighting.sources) {
        if (std::find(source.products.begin(), source.products.end(), product) != source.products.end())
            return &source;
    }
    return nullptr;
}

/// How many of `wanted` the player should hold before walking to the site: all of them, or a full stack.
int LoadFor(const Sighting& sighting, const WantedProduct& wanted) {
    return std::min(wanted.amount, sighting.capacity);
}

/// True while the previous decision was to unload `goal` at `target`: a load is given one by one, and the
/// walk back starts only once the place takes no more of it.
bool Unloading(const Decision& previous, std::string_view goal, const std::string& target) {
    return previous.goal == goal && previous.target == target;
}

std::optional<Decision> Deliver(const Sighting& sighting, const Decision& previous) {
    for (const SiteSighting& site : sighting.sites) {
        for (const WantedProduct& wanted : site.products) {
            const int carried = Carried(sighting, wanted.product);
            if (carried == 0)
                continue;
            const bool loaded =
                carried >= LoadFor(sighting, wanted) || sighting.carriedCount >= sighting.capacity ||
                !SourceOf(sighting, wanted.product) || Unloading(previous, "deliver", site.name);
            if (loaded) {
                return Decision{
                    "deliver", site.name,
                    fmt::format("carries {} {} of the {} it wants", carried, wanted.product, wanted.amount),
                    site.pad};
            }
        }
    }
    return std::nullopt;
}

/// Whether something off the way to the goal is worth its price: it pays for itself within the payback
/// minutes at the income of late.
bool Worth(int32_t price, const PlanMemory& memory) {
    return !memory.incomePerMinute || price <= *memory.incomePerMinute * PilotTunables::kPaybackMinutes;
}

/// The first site on the way that the balance covers, else the first other one that is also worth it.
std::optional<Decision> Pay(const Sighting& sighting, const PlanMemory& memory) {
    for (const bool onTheWay : {true, false}) {
        for (const SiteSighting& site : sighting.sites) {
            if (site.critical != onTheWay || !site.products.empty() || site.money > sighting.money ||
                (!onTheWay && !Worth(site.money, memory)))
                continue;
            return Decision{"build", site.name,
                            fmt::format("costs {}, the balance is {}{}", site.money, sighting.money,
                                        onTheWay ? "" : ", and it pays back soon"),
                            site.pad};
        }
    }
    return std::nullopt;
}

/// A worker on offer whose price the balance covers and that pays back soon: workers keep the loops
/// running without the player.
std::optional<Decision> Hire(const Sighting& sighting, const PlanMemory& memory) {
    for (const HireSighting& zone : sighting.hires) {
        if (zone.offered && !zone.hired && zone.owed > 0 && zone.owed <= sighting.money &&
            Worth(zone.owed, memory)) {
            return Decision{"hire", zone.name,
                            fmt::format("costs {}, the balance is {}", zone.owed, sighting.money),
                            zone.position};
        }
    }
    return std::nullopt;
}

/// Fetches what the first product site still wants; else `blocked` says which site cannot be served, and why.
std::optional<Decision> Fetch(const Sighting& sighting, const PlanMemory& memory,
                              std::optional<Decision>& blocked) {
    for (const SiteSighting& site : sighting.sites) {
        if (!site.critical && !Worth(site.money, memory))
            continue;
        for (const WantedProduct& wanted : site.products) {
            const SourceSighting* source = SourceOf(sighting, wanted.product);
            if (sighting.capacity <= 0 || !source) {
                if (!blocked) {
                    blocked =
                        Decision{"wait", site.name,
                                 sighting.capacity <= 0
                                     ? fmt::format("{} wants {} {}, and the player can carry nothing",
                                                   site.name, wanted.amount, wanted.product)
                                     : fmt::format("{} wants {} {}, and no source in sight hands out {}",
                                                   site.name, wanted.amount, wanted.product, wanted.product),
                                 std::nullopt};
                }
                continue;
            }
            if (sighting.carriedCount >= sighting.capacity)
                continue;
            return Decision{"fetch", source->name,
                            fmt::format("{} wants {} {}, the player carries {}", site.name, wanted.amount,
                                        wanted.product, Carried(sighting, wanted.product)),
                            source->position};
        }
    }
    return std::nullopt;
}

std::optional<Decision> Collect(const Sighting& sighting) {
    for (const StackSighting& stack : sighting.stacks) {
        if (stack.money > 0)
            return Decision{"collect", stack.name, fmt::format("holds {}", stack.money), stack.position};
    }
    return std::nullopt;
}

/// Keeps the places that take products fed: brings what is carried to one with room, else fetches for it.
std::optional<Decision> Feed(const Sighting& sighting, const Decision& previous) {
    for (const DemandSighting& demand : sighting.demands) {
        for (const std::string& product : demand.products) {
            const int carried = Carried(sighting, product);
            const int load = std::min(demand.room, sighting.capacity);
            const SourceSighting* source = SourceOf(sighting, product);
            if (carried > 0 && (carried >= load || sighting.carriedCount >= sighting.capacity || !source ||
                                Unloading(previous, "feed", demand.name))) {
                return Decision{"feed", demand.name,
                                fmt::format("carries {} {}, it takes {} more", carried, product, demand.room),
                                demand.position};
            }
            if (source && sighting.carriedCount < sighting.capacity) {
                return Decision{"fetch", source->name,
                                fmt::format("{} takes {} more {}, the player carries {}", demand.name,
                                            demand.room, product, carried),
                                source->position};
            }
        }
    }
    return std::nullopt;
}

Decision Wait(const Sighting& sighting, const std::optional<Decision>& blocked) {
    if (blocked)
        return *blocked;
    const SiteSighting* cheapest = nullptr;
    for (const SiteSighting& site : sighting.sites) {
        if (!cheapest || site.money < cheapest->money)
            cheapest = &site;
    }
    if (!cheapest)
        return Decision{"wait", "", "no open site in sight", std::nullopt};
    return Decision{
        "wait", cheapest->name,
        fmt::format("{} needs {}, the balance is {}", cheapest->name, cheapest->money, sighting.money),
        std::nullopt};
}

/// Buys the first row of the open popup the balance covers, standing where the popup was opened.
std::optional<Decision> Upgrade(const Sighting& sighting, const PlanMemory& memory) {
    if (!sighting.popupOpen || !sighting.player)
        return std::nullopt;
    for (const OfferSighting& offer : sighting.offers) {
        if (offer.price <= sighting.money && Worth(offer.price, memory)) {
            return Decision{"upgrade", offer.title,
                            fmt::format("costs {}, the balance is {}", offer.price, sighting.money),
                            *sighting.player, offer.button};
        }
    }
    return std::nullopt;
}

std::optional<Decision> Browse(const Sighting& sighting, const PlanMemory& memory) {
    for (const UpgraderSighting& pad : sighting.upgraders) {
        if (std::find(memory.upgradersDue.begin(), memory.upgradersDue.end(), pad.name) !=
            memory.upgradersDue.end())
            return Decision{"browse", pad.name, "its prices show on its popup", pad.position};
    }
    return std::nullopt;
}

/// Holding a pump's gun: plug it into the car; else pick the gun of a pump where a car waits.
std::optional<Decision> Plug(const Sighting& sighting) {
    for (const PumpSighting& pump : sighting.pumps) {
        if (pump.held)
            return Decision{"plug", pump.name, "the player holds its gun", pump.plug};
    }
    return std::nullopt;
}

std::optional<Decision> Pick(const Sighting& sighting) {
    for (const PumpSighting& pump : sighting.pumps) {
        if (pump.available)
            return Decision{"pump", pump.name, "a car waits for its gun", pump.pick};
    }
    return std::nullopt;
}

/// Oil the tank holds and the rigs plugged into it still hold: what the arm has to fill barrels with.
float OilInReach(const Sighting& sighting) {
    float oil = sighting.tankOil;
    for (const DrillerSighting& rig : sighting.drillers)
        oil += rig.drilled ? rig.oil : 0.0f;
    return oil;
}

/// Holding a rig's hose: plug it into the tank.
std::optional<Decision> Hose(const Sighting& sighting) {
    if (!sighting.holdsHose || !sighting.tank)
        return std::nullopt;
    return Decision{"hose", "OilTank", "the player holds a rig's hose", *sighting.tank};
}

/// With little oil left in reach and a free hole on the field: get into a truck, or take one from the
/// garage.
std::optional<Decision> Drill(const Sighting& sighting) {
    if (sighting.holes.empty() || OilInReach(sighting) >= PilotTunables::kOilReserve)
        return std::nullopt;
    const std::string why = fmt::format("{:.0f} oil left in the tank and its rigs", OilInReach(sighting));
    for (const DrillerSighting& truck : sighting.drillers) {
        if (!truck.drilled && !truck.driven)
            return Decision{"mount", truck.name, why, truck.position};
    }
    if (sighting.garage && sighting.garage->ready)
        return Decision{"garage", "DrillerGarage", why, sighting.garage->zone};
    return std::nullopt;
}

/// At a driller's wheel: to the nearest free hole, and the drill button once it is in the rig's reach.
Decision DriveDriller(const Sighting& sighting, const DrillerSighting& truck) {
    const glm::vec3* nearest = nullptr;
    const auto ground = [&](glm::vec3 hole) { return GroundDistance(hole, truck.position); };
    for (const glm::vec3& hole : sighting.holes) {
        if (!nearest || ground(hole) < ground(*nearest))
            nearest = &hole;
    }
    if (!nearest)
        return Decision{"wait", truck.name, "no free hole on the field", std::nullopt};
    if (ground(*nearest) <= PilotTunables::kDrillDistance && !truck.drillButton.empty()) {
        return Decision{"drill", truck.name, fmt::format("a hole {:.1f} units away", ground(*nearest)),
                        std::nullopt, truck.drillButton};
    }
    return Decision{"drive", truck.name,
                    fmt::format("the nearest free hole is {:.0f} units away", ground(*nearest)), *nearest};
}

/// What the player does on foot before anything else: rules 1 to 7 of Plan. `blocked` names a site no
/// source serves.
std::optional<Decision> Errand(const Sighting& sighting, const Decision& previous, const PlanMemory& memory,
                               std::optional<Decision>& blocked) {
    if (auto plug = Plug(sighting))
        return plug;
    if (auto hose = Hose(sighting))
        return hose;
    if (auto deliver = Deliver(sighting, previous))
        return deliver;
    if (auto pay = Pay(sighting, memory))
        return pay;
    if (auto hire = Hire(sighting, memory))
        return hire;
    if (auto upgrade = Upgrade(sighting, memory))
        return upgrade;
    if (auto pick = Pick(sighting))
        return pick;
    if (auto drill = Drill(sighting))
        return drill;
    if (auto fetch = Fetch(sighting, memory, blocked))
        return fetch;
    return Collect(sighting);
}

/// The first zone with room that takes `product`.
const ZoneSighting* ZoneFor(const Sighting& sighting, const std::string& product) {
    for (const ZoneSighting& zone : sighting.zones) {
        if (zone.room &&
            std::find(zone.products.begin(), zone.products.end(), product) != zone.products.end())
            return &zone;
    }
    return nullptr;
}

/// A product on the forks that a zone with room takes, and that zone.
std::optional<Decision> Unload(const Sighting& sighting) {
    for (const auto& [product, count] : sighting.forklift->load) {
        if (const ZoneSighting* zone = ZoneFor(sighting, product)) {
            return Decision{"unload", zone->name,
                            fmt::format("the forks carry {} {}, it takes them", count, product),
                            zone->position};
        }
    }
    return std::nullopt;
}

/// A stack with a loaded pallet (complete ones only when `fullOnly`) whose products a zone takes; when
/// none, `blocked` says which pallet no zone takes.
std::optional<Decision> Load(const Sighting& sighting, bool fullOnly, std::optional<Decision>* blocked) {
    const ForkliftSighting& forklift = *sighting.forklift;
    if (forklift.pallets >= forklift.capacity)
        return std::nullopt;
    for (const PalletSighting& stack : sighting.pallets) {
        if (fullOnly && stack.fullPallets == 0)
            continue;
        if (!ZoneFor(sighting, stack.product)) {
            const bool takenSomewhere =
                std::any_of(sighting.zones.begin(), sighting.zones.end(), [&](const ZoneSighting& zone) {
                    return std::find(zone.products.begin(), zone.products.end(), stack.product) !=
                           zone.products.end();
                });
            if (blocked && !*blocked) {
                *blocked = Decision{
                    "wait", stack.name,
                    takenSomewhere
                        ? fmt::format("{} pallets of {} wait at {}, and every zone taking {} is full",
                                      stack.pallets, stack.product, stack.name, stack.product)
                        : fmt::format("{} pallets of {} wait at {}, and no drop zone in sight takes {}",
                                      stack.pallets, stack.product, stack.name, stack.product),
                    std::nullopt};
            }
            continue;
        }
        return Decision{"load", stack.name,
                        fmt::format("{} of its {} pallets of {} are complete", stack.fullPallets,
                                    stack.pallets, stack.product),
                        stack.position};
    }
    return std::nullopt;
}

/// Walks into the forklift when there is something for it to do.
std::optional<Decision> Board(const Sighting& sighting, bool fullOnly, std::optional<Decision>* blocked) {
    if (!sighting.forklift)
        return std::nullopt;
    std::optional<Decision> work = sighting.forklift->load.empty() ? std::nullopt : Unload(sighting);
    if (!work)
        work = Load(sighting, fullOnly, blocked);
    if (!work)
        return std::nullopt;
    return Decision{"board", "Forklift", fmt::format("to {} {}", work->goal, work->target),
                    sighting.forklift->position};
}

Decision Leave(const ForkliftSighting& forklift, std::string why) {
    return Decision{"leave", "Forklift", std::move(why), std::nullopt, forklift.exitButton};
}

/// At the forklift's wheel: unload what the forks carry, leave for an errand on foot, load complete
/// pallets, leave to feed, load any pallet, or leave with nothing to haul.
Decision Drive(const Sighting& sighting, const Decision& previous, const PlanMemory& memory) {
    const ForkliftSighting& forklift = *sighting.forklift;
    if (auto unload = Unload(sighting))
        return *unload;
    std::optional<Decision> blocked;
    if (auto errand = Errand(sighting, previous, memory, blocked))
        return Leave(forklift, fmt::format("to {} {}", errand->goal, errand->target));
    if (!forklift.load.empty())
        return Leave(forklift, "no zone takes what the forks carry");
    if (auto load = Load(sighting, true, nullptr))
        return *load;
    if (auto browse = Browse(sighting, memory))
        return Leave(forklift, fmt::format("to browse {}", browse->target));
    if (auto feed = Feed(sighting, previous))
        return Leave(forklift, fmt::format("to {} {}", feed->goal, feed->target));
    if (auto load = Load(sighting, false, nullptr))
        return *load;
    return Leave(forklift, "nothing to haul");
}

}  // namespace

Decision Plan(const Sighting& sighting, const Decision& previous, const PlanMemory& memory) {
    if (sighting.forklift && sighting.forklift->driven)
        return Drive(sighting, previous, memory);
    for (const DrillerSighting& truck : sighting.drillers) {
        if (truck.driven)
            return DriveDriller(sighting, truck);
    }
    std::optional<Decision> blocked;
    if (auto errand = Errand(sighting, previous, memory, blocked))
        return *errand;
    std::optional<Decision> unhauled;
    if (auto board = Board(sighting, true, &unhauled))
        return *board;
    if (auto browse = Browse(sighting, memory))
        return *browse;
    if (auto feed = Feed(sighting, previous))
        return *feed;
    if (auto board = Board(sighting, false, &unhauled))
        return *board;
    return Wait(sighting, blocked ? blocked : unhauled);
}
