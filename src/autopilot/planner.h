#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "autopilot/sighting.h"

/// The autopilot's numbers, in one place so that balancing runs can change them together.
struct PilotTunables {
    /// Game seconds without a change of money, constructions or carried products that count as a stall.
    static constexpr double kStallSeconds = 600.0;
    /// Game seconds between two looks at the scene and two plans.
    static constexpr double kLookSeconds = 0.1;
    /// How close to a corner of the path counts as reached, units.
    static constexpr float kCornerRadius = 0.35f;
    /// How close to a pad's centre the player stops; pads are 3 units across.
    static constexpr float kArriveRadius = 0.5f;
    /// How close to a pump's pick or plug point the player stops.
    static constexpr float kPointArriveRadius = 0.3f;
    /// On foot, a corner nearer than this, more than 45 degrees off the way the character goes, is turned
    /// to only below the speed; faster, the stick is let go.
    static constexpr float kTightTurnDistance = 8.0f;
    static constexpr float kTightTurnCosine = 0.7071f;
    static constexpr float kBrakeBelowSpeed = 1.5f;
    /// Oil in the tank and its plugged rigs below which a new rig is drilled.
    static constexpr float kOilReserve = 600.0f;
    /// How close to a free hole a driller truck drills; the rig claims holes within 6 units.
    static constexpr float kDrillDistance = 3.0f;
    /// The same two while driving: a vehicle turns wide and coasts.
    static constexpr float kDriveCornerRadius = 3.0f;
    static constexpr float kDriveArriveRadius = 0.8f;
    /// How close to a zone's centre the forks stop: zones are 4 units across.
    static constexpr float kZoneArriveRadius = 1.2f;
    /// Game seconds the forks stand in a stack or zone with nothing moving before backing out; how far
    /// the forklift backs out in reverse gear then, or when it is wedged, and for how long at most.
    static constexpr double kBackOffSeconds = 1.5;
    static constexpr float kBackOffDistance = 6.0f;
    static constexpr double kReverseSeconds = 3.0;
    /// Game seconds standing on a point that acts on entering without effect before stepping off it for
    /// as long, and how far.
    static constexpr double kStepOffSeconds = 1.0;
    static constexpr float kStepOffDistance = 3.0f;
    /// The forklift comes to a stack along its most open side: from this far out, and this far out once
    /// more before going straight in.
    static constexpr float kApproachFar = 7.0f;
    static constexpr float kApproachNear = 3.5f;
    /// A walk passing closer than this to the parked forklift's centre goes around it, this far aside.
    static constexpr float kParkedClearance = 2.4f;
    static constexpr float kParkedDetour = 3.0f;
    /// The forklift is left only this near the vehicles' ways.
    static constexpr float kParkedOffFloor = 0.3f;
    /// A vehicle held on the stick that moved less than this over that many game seconds is wedged.
    static constexpr float kWedgedMove = 0.3f;
    static constexpr double kWedgedSeconds = 2.0;
    /// Game seconds between two points of the money curve.
    static constexpr double kCurveSeconds = 10.0;
    /// The site whose building ends the game: it and every site it waits for are on the way and bought
    /// as soon as they can be paid.
    static constexpr const char* kGoalSite = "Hangar";
    /// Anything else (sites off the way, workers, upgrades) is bought when it pays for itself within
    /// these minutes of the income of the last window (game seconds), counting it as earning its price
    /// that fast.
    static constexpr double kPaybackMinutes = 6.0;
    static constexpr double kIncomeWindowSeconds = 300.0;
    /// Game seconds before an upgrade pad is looked at again: its prices show only on its popup.
    static constexpr double kBrowseSeconds = 60.0;
};

/// What the autopilot does next, and why: the line a stall report quotes.
struct Decision {
    Decision() = default;
    Decision(std::string goalName, std::string targetName, std::string why, std::optional<glm::vec3> where,
             std::string button = {})
        : goal(std::move(goalName)),
          target(std::move(targetName)),
          reason(std::move(why)),
          destination(where),
          press(std::move(button)) {}

    /// On foot: "plug", "hose", "build", "deliver", "hire", "upgrade", "pump", "mount", "garage", "fetch",
    /// "collect", "board" (walk into the forklift), "browse", "feed" or "wait"; at the forklift's wheel:
    /// "load", "unload", "leave" or "park"; at a driller truck's: "drive" or "drill".
    std::string goal;
    /// The site, source or stack it goes for; empty when waiting.
    std::string target;
    std::string reason;
    /// Where to stand; none when there is nowhere to go.
    std::optional<glm::vec3> destination;
    /// The button to press now, as a tap path; empty for none.
    std::string press;

    bool operator==(const Decision&) const = default;
};

/// What the autopilot remembers between looks that a glance does not show.
struct PlanMemory {
    /// Upgrade pads not looked at for PilotTunables::kBrowseSeconds, or never.
    std::vector<std::string> upgradersDue;
    /// Money collected a minute of play, over the last PilotTunables::kIncomeWindowSeconds; none before
    /// the first window has passed, when anything affordable is worth buying.
    std::optional<double> incomePerMinute;
};

/// The rule-based plan, first rule that applies wins. On foot:
/// 1. holding a pump's gun: plug it into the waiting car; holding a rig's hose: plug it into the tank;
/// 2. carrying what an open site wants: deliver it there;
/// 3. an open site paid in money alone that the balance covers: pay it (the first in scene order);
/// 4. a worker on offer whose price the balance covers: hire it (the first in scene order);
/// 5. an open upgrades popup with a row the balance covers: press its buy button (upgrade);
/// 6. a car waiting at a pump whose gun rests: pick the gun; little oil in reach and a free hole: mount
///    a truck standing ready, or take one at the garage;
/// 7. an open site that wants products: fetch them from a source (the first that has them), or wait
///    naming the product no source hands out;
/// 8. a money stack holding money: collect it;
/// 9. a complete pallet that a zone with room takes (or forks carrying such products): board the forklift;
/// 10. an upgrade pad due a look: walk onto it to open its popup (browse);
/// 11. a place taking products has room: bring it a load from a source (feed);
/// 12. a pallet still filling that a zone takes: board the forklift;
/// 13. otherwise wait, naming the pallets no zone takes, or the cheapest site and what it still needs.
/// At the forklift's wheel: unload the forks at a zone that takes their load; leave for rules 1 to 8;
/// load a complete pallet; leave to browse or feed; load any pallet; else leave. At a driller truck's
/// wheel: drive to the nearest free hole and press the drill button over it.
/// `previous` is the decision before: unloading at a place goes on until it takes no more of the load.
Decision Plan(const Sighting& sighting, const Decision& previous = {}, const PlanMemory& memory = {});
