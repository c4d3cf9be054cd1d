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
    /// Game seconds between two points of the money curve.
    static constexpr double kCurveSeconds = 10.0;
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

    /// "build", "deliver", "hire", "upgrade", "fetch", "collect", "browse", "feed" or "wait".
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
};

/// The rule-based plan, first rule that applies wins:
/// 1. carrying what an open site wants: deliver it there;
/// 2. an open site paid in money alone that the balance covers: pay it (the first in scene order);
/// 3. a worker on offer whose price the balance covers: hire it (the first in scene order);
/// 4. an open upgrades popup with a row the balance covers: press its buy button (upgrade);
/// 5. an open site that wants products: fetch them from a source (the first that has them), or wait
///    naming the product no source hands out;
/// 6. a money stack holding money: collect it;
/// 7. an upgrade pad due a look: walk onto it to open its popup (browse);
/// 8. a place taking products has room: bring it a load from a source (feed);
/// 9. otherwise wait, naming the cheapest site and what it still needs.
/// `previous` is the decision before: unloading at a place goes on until it takes no more of the load.
Decision Plan(const Sighting& sighting, const Decision& previous = {}, const PlanMemory& memory = {});
