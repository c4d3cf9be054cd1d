#pragma once

#include <optional>
#include <string>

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
};

/// What the autopilot does next, and why: the line a stall report quotes.
struct Decision {
    /// "build", "deliver", "hire", "fetch", "collect", "feed" or "wait".
    std::string goal;
    /// The site, source or stack it goes for; empty when waiting.
    std::string target;
    std::string reason;
    /// Where to stand; none when there is nowhere to go.
    std::optional<glm::vec3> destination;

    bool operator==(const Decision&) const = default;
};

/// The rule-based plan, first rule that applies wins:
/// 1. carrying what an open site wants: deliver it there;
/// 2. an open site paid in money alone that the balance covers: pay it (the first in scene order);
/// 3. a worker on offer whose price the balance covers: hire it (the first in scene order);
/// 4. an open site that wants products: fetch them from a source (the first that has them), or wait
///    naming the product no source hands out;
/// 5. a money stack holding money: collect it;
/// 6. a place taking products has room: bring it a load from a source (feed);
/// 7. otherwise wait, naming the cheapest site and what it still needs.
/// `previous` is the decision before: unloading at a place goes on until it takes no more of the load.
Decision Plan(const Sighting& sighting, const Decision& previous = {});
