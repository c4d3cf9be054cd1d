#include "autopilot/planner.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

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

std::optional<Decision> Pay(const Sighting& sighting) {
    for (const SiteSighting& site : sighting.sites) {
        if (site.products.empty() && site.money <= sighting.money) {
            return Decision{"build", site.name,
                            fmt::format("costs {}, the balance is {}", site.money, sighting.money), site.pad};
        }
    }
    return std::nullopt;
}

/// A worker on offer whose price the balance covers: workers keep the loops running without the player.
std::optional<Decision> Hire(const Sighting& sighting) {
    for (const HireSighting& zone : sighting.hires) {
        if (zone.offered && !zone.hired && zone.owed > 0 && zone.owed <= sighting.money) {
            return Decision{"hire", zone.name,
                            fmt::format("costs {}, the balance is {}", zone.owed, sighting.money),
                            zone.position};
        }
    }
    return std::nullopt;
}

/// Fetches what the first product site still wants; else `blocked` says which site cannot be served, and why.
std::optional<Decision> Fetch(const Sighting& sighting, std::optional<Decision>& blocked) {
    for (const SiteSighting& site : sighting.sites) {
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

}  // namespace

/// Buys the first row of the open popup the balance covers, standing where the popup was opened.
std::optional<Decision> Upgrade(const Sighting& sighting) {
    if (!sighting.popupOpen || !sighting.player)
        return std::nullopt;
    for (const OfferSighting& offer : sighting.offers) {
        if (offer.price <= sighting.money) {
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

Decision Plan(const Sighting& sighting, const Decision& previous, const PlanMemory& memory) {
    if (auto deliver = Deliver(sighting, previous))
        return *deliver;
    if (auto pay = Pay(sighting))
        return *pay;
    if (auto hire = Hire(sighting))
        return *hire;
    if (auto upgrade = Upgrade(sighting))
        return *upgrade;
    std::optional<Decision> blocked;
    if (auto fetch = Fetch(sighting, blocked))
        return *fetch;
    if (auto collect = Collect(sighting))
        return *collect;
    if (auto browse = Browse(sighting, memory))
        return *browse;
    if (auto feed = Feed(sighting, previous))
        return *feed;
    return Wait(sighting, blocked);
}
