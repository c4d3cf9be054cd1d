#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "autopilot/sighting.h"
#include "frame/current_game.h"
#include "frame/lazy.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_click.h"
#include "player/player.h"

namespace {

/// Game seconds between two points of the trail.
constexpr double kTrailSeconds = 0.5;
/// Game seconds between two routes to the same destination: a character pushed off its way finds it again.
constexpr double kRouteSeconds = 2.0;

std::string Point(glm::vec3 point) {
    return fmt::format("({:g}, {:g}, {:g})", point.x, point.y, point.z);
}

std::optional<glm::vec3> PlayerPosition(platform::Process& process) {
    const Player* player = Lazy::Of(process).player.Get();
    if (!player || !player->GetGameObject().ActiveInHierarchy())
        return std::nullopt;
    return player->GetGameObject().GetTransform().Position();
}

/// A pump's points: the gun goes back to its rest when its holder strays from the pump, so the player
/// stands on the points' centres rather than their edges.
bool OnPoint(const Decision& decision) {
    return decision.goal == "pump" || decision.goal == "plug";
}

/// The direction from `point` along which the walkable surface runs on farthest (up to the approach's
/// length), first of south, north, west and east on a tie; none when no side is open at all.
std::optional<glm::vec3> OpenSide(const platform::NavigationBackend& surface, glm::vec3 point) {
    static constexpr glm::vec3 kSides[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    std::optional<glm::vec3> best;
    int bestLength = 0;
    for (const glm::vec3& side : kSides) {
        int length = 0;
        for (int step = 1; step <= static_cast<int>(PilotTunables::kApproachFar); ++step) {
            const glm::vec3 probe = point + side * static_cast<float>(step);
            glm::vec3 onSurface(0.0f);
            if (!surface.Project(probe, onSurface) || GroundDistance(onSurface, probe) > 0.2f)
                break;
            length = step;
        }
        if (length > bestLength) {
            bestLength = length;
            best = side;
        }
    }
    return best;
}

/// The corners of a walk with a detour around a parked vehicle that a leg passes too close to: touching
/// the forklift climbs into it.
std::vector<glm::vec3> AroundParked(const std::vector<glm::vec3>& corners, glm::vec3 parked) {
    std::vector<glm::vec3> way;
    way.reserve(corners.size() + 2);
    const glm::vec2 centre(parked.x, parked.z);
    for (size_t i = 0; i < corners.size(); ++i) {
        if (i > 0) {
            const glm::vec2 a(way.back().x, way.back().z);
            const glm::vec2 b(corners[i].x, corners[i].z);
            const glm::vec2 leg = b - a;
            const float lengthSquared = glm::dot(leg, leg);
            const float t = lengthSquared > 1e-6f
                                ? std::clamp(glm::dot(centre - a, leg) / lengthSquared, 0.0f, 1.0f)
                                : 0.0f;
            const glm::vec2 closest = a + leg * t;
            if (t > 0.0f && t < 1.0f && glm::distance(closest, centre) < PilotTunables::kParkedClearance) {
                glm::vec2 side = closest - centre;
                if (glm::length(side) < 1e-3f)
                    side = glm::vec2(-leg.y, leg.x);
                side = glm::normalize(side) * PilotTunables::kParkedDetour;
                // Two corners beside the vehicle, one level with each of its ends along the leg.
                const glm::vec2 along = glm::normalize(leg) * PilotTunables::kParkedDetour;
                for (const glm::vec2 corner : {centre + side - along, centre + side + along})
                    way.emplace_back(corner.x, corners[i].y, corner.y);
            }
        }
        way.push_back(corners[i]);
        // Climbing out lands the player beside the forklift: first a step straight away from it.
        if (i == 0 &&
            glm::distance(glm::vec2(corners[0].x, corners[0].z), centre) < PilotTunables::kParkedClearance) {
            glm::vec2 away = glm::vec2(corners[0].x, corners[0].z) - centre;
            away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec2(1.0f, 0.0f);
            const glm::vec2 step = centre + away * PilotTunables::kParkedDetour;
            way.emplace_back(step.x, corners[0].y, step.y);
        }
    }
    return way;
}

}  // namespace

Autopilot::Autopilot(DecisionSink onDecision) : mOnDecision(std::move(onDecision)) {}

bool Autopilot::BeforeFrame(platform::Process& process, double gameSeconds) {
    const double frameSeconds = gameSeconds - mLastSeconds;
    mLastSeconds = gameSeconds;
    // A driver sits in the vehicle: what it steers is the vehicle's point.
    const platform::Transform* steered = mSteered.Get();
    const bool driving = steered != nullptr;
    const std::optional<glm::vec3> position = driving ? steered->Position() : PlayerPosition(process);
    // Climbing in or out moves the steered point from the character to the forks: no distance.
    if (position && mLastPosition && driving == mLastDriving) {
        const double moved = GroundDistance(*position, *mLastPosition);
        (driving ? mRecord.driven : mRecord.walked) += moved;
    }
    mLastPosition = position;
    mLastDriving = driving;
    if (position && gameSeconds >= mNextTrail) {
        mRecord.trail.push_back({*position, Stage()});
        mNextTrail += kTrailSeconds;
    }
    if (gameSeconds >= mNextLook) {
        Observe(process, gameSeconds);
        mNextLook += PilotTunables::kLookSeconds;
    }
    if (gameSeconds >= mNextCurve) {
        mRecord.moneyCurve.emplace_back(mNextCurve, CurrentGame(process).money.Get());
        mNextCurve += PilotTunables::kCurveSeconds;
    }
    if (mDecision.goal == "wait")
        mRecord.idleSeconds += frameSeconds;

    glm::vec2 stick(0.0f);
    if (position && mDecision.destination) {
        // A zone is wide: the forks are in it well before its centre, and a forklift turning round the
        // centre would never meet it anew.
        stick = driving ? mFollower.Steer(*position, mCameraYaw, PilotTunables::kDriveCornerRadius,
                                          mDecision.goal == "unload" ? PilotTunables::kZoneArriveRadius
                                                                     : PilotTunables::kDriveArriveRadius)
                        : mFollower.Steer(*position, mCameraYaw, PilotTunables::kCornerRadius,
                                          OnPoint(mDecision) ? PilotTunables::kPointArriveRadius
                                                             : PilotTunables::kArriveRadius);
    }
    if (!driving && position && MustBrake(process, *position))
        stick = glm::vec2(0.0f);
    process.GetWorld().GetJoystick().SetDirection(stick.x, stick.y);
    return !mRecord.takeOffSeconds && !mRecord.stall;
}

bool Autopilot::MustBrake(platform::Process& process, glm::vec3 now) const {
    const glm::vec3* corner = mFollower.Target();
    const Player* player = Lazy::Of(process).player.Get();
    if (!corner || !player || player->currentSpeed < PilotTunables::kBrakeBelowSpeed)
        return false;
    const glm::vec3 facing = player->GetTransform().Forward();
    const glm::vec2 heading(facing.x, facing.z);
    const glm::vec2 wanted(corner->x - now.x, corner->z - now.z);
    const float distance = glm::length(wanted);
    if (glm::length(heading) < 1e-4f || distance < 1e-3f || distance > PilotTunables::kTightTurnDistance)
        return false;
    // A loaded character turns by a fixed step: at speed it circles a near corner behind its shoulder.
    // A released stick stands it still while its pace runs down, and a slow character turns tight.
    const float cosine = glm::dot(heading, wanted) / (glm::length(heading) * distance);
    return cosine < PilotTunables::kTightTurnCosine;
}

void Autopilot::AfterFrame(platform::Process& process, double gameSeconds) {
    mMoney = CurrentGame(process).money.Get();
    mEndSeconds = gameSeconds;
}

void Autopilot::Finish() {
    if (mRecord.moneyCurve.empty() || mRecord.moneyCurve.back().first < mEndSeconds)
        mRecord.moneyCurve.emplace_back(mEndSeconds, mMoney);
}

void Autopilot::Observe(platform::Process& process, double gameSeconds) {
    platform::Transform* steered = nullptr;
    const Sighting sighting = mEyes.Look(process, &steered);
    mSteered = steered;
    mDrivingTruck = std::any_of(sighting.drillers.begin(), sighting.drillers.end(),
                                [](const DrillerSighting& truck) { return truck.driven; });
    mCameraYaw = sighting.cameraYaw;
    for (const FloorSighting& floor : sighting.floors) {
        const auto same = [&](const FloorSighting& seen) { return seen.name == floor.name; };
        if (std::none_of(mRecord.floors.begin(), mRecord.floors.end(), same))
            mRecord.floors.push_back(floor);
    }
    for (const SourceSighting& source : sighting.sources)
        Note(Landmark::Kind::Source, source.name, source.position);
    for (const StackSighting& stack : sighting.stacks)
        Note(Landmark::Kind::Stack, stack.name, stack.position);
    // A stack only grows by itself: what it lost went into the balance.
    if (mStackMoney.size() == sighting.stacks.size()) {
        for (size_t i = 0; i < sighting.stacks.size(); ++i) {
            if (sighting.stacks[i].money < mStackMoney[i])
                mRecord.income[sighting.stacks[i].source] += mStackMoney[i] - sighting.stacks[i].money;
        }
    }
    mStackMoney.clear();
    for (const StackSighting& stack : sighting.stacks)
        mStackMoney.push_back(stack.money);
    for (const SiteSighting& site : sighting.sites) {
        Note(Landmark::Kind::Site, site.name, site.pad);
        const auto known = std::find_if(mOpenSites.begin(), mOpenSites.end(),
                                        [&](const SiteSighting& open) { return open.name == site.name; });
        if (known == mOpenSites.end())
            mOpenSites.push_back(site);
    }
    for (const std::string& built : sighting.built) {
        const auto open = std::find_if(mOpenSites.begin(), mOpenSites.end(),
                                       [&](const SiteSighting& site) { return site.name == built; });
        if (open == mOpenSites.end())
            continue;
        mRecord.constructions.push_back({open->name, open->fullMoney, open->fullProducts, gameSeconds});
        mOpenSites.erase(open);
    }
    NoteHires(sighting, gameSeconds);
    if (sighting.tookOff && !mRecord.takeOffSeconds)
        mRecord.takeOffSeconds = gameSeconds;

    const auto progress = std::make_tuple(sighting.money, sighting.built.size(), sighting.carriedCount);
    if (progress != mProgress) {
        mProgress = progress;
        mLastChange = gameSeconds;
    }

    // In the seat without having walked there: the player landed against something and bumped into the
    // forklift on the way elsewhere.
    const bool inSeat = sighting.forklift && sighting.forklift->driven;
    if (inSeat && !mInSeat && mDecision.goal != "board")
        mBumpedIn = true;
    mInSeat = inSeat;
    Decision decision = Plan(sighting, mDecision, Remember(sighting, gameSeconds));
    if (decision.goal == "leave" && sighting.forklift)
        ParkFirst(process, *sighting.forklift, decision);
    if (sighting.forklift && !inSeat && BlockedByForklift(sighting, gameSeconds)) {
        decision = Decision{"board", "Forklift", "it stands in the way to " + decision.target,
                            sighting.forklift->position};
        mBumpedIn = true;
    }
    const bool changed = decision.goal != mDecision.goal || decision.target != mDecision.target;
    // A pad may move while the building around it rises: the same goal, a new way to it.
    const bool moved = decision.destination != mDecision.destination;
    mDecision = std::move(decision);
    if (changed) {
        ++mRecord.decisions;
        if (mOnDecision)
            mOnDecision(gameSeconds, mDecision);
    }
    const bool pressed = !mDecision.press.empty() && platform::ClickPath(process.GetWorld(), mDecision.press);
    if (pressed && mDecision.goal == "upgrade")
        mRecord.upgrades.push_back({mDecision.target,
                                    [&] {
                                        for (const OfferSighting& offer : sighting.offers) {
                                            if (offer.button == mDecision.press)
                                                return offer.price;
                                        }
                                        return 0;
                                    }(),
                                    gameSeconds});
    // The forklift's driver sits in it and the way starts at the seat; the driller hides its driver, and
    // the way starts at the truck.
    const std::optional<glm::vec3> from =
        sighting.player || !mSteered.Get() ? sighting.player : std::optional(mSteered.Get()->Position());
    if (changed)
        mArrivedSince.reset();
    if (Unstick(process, sighting, gameSeconds) || StepOff(sighting, gameSeconds)) {
        mNextRoute = gameSeconds + kRouteSeconds;
    } else if (from && mDecision.destination && (changed || moved || gameSeconds >= mNextRoute)) {
        const bool intoYard =
            std::any_of(sighting.yards.begin(), sighting.yards.end(),
                        [&](const auto& yard) { return InsideFootprint(yard, *mDecision.destination); });
        Route(process, *from,
              !mSteered.Get() && sighting.forklift && mDecision.goal != "board"
                  ? std::optional(sighting.forklift->position)
                  : std::nullopt,
              mDrivingTruck || intoYard);
        mNextRoute = gameSeconds + kRouteSeconds;
    }
    if (!mDecision.destination)
        mRouteProblem.clear();

    if (gameSeconds - mLastChange >= PilotTunables::kStallSeconds) {
        Decision stall = mDecision;
        if (!mRouteProblem.empty())
            stall.reason += "; " + mRouteProblem;
        mRecord.stall = std::move(stall);
    }
}

bool Autopilot::Unstick(platform::Process& process, const Sighting& sighting, double gameSeconds) {
    const ForkliftSighting* forklift = sighting.forklift ? &*sighting.forklift : nullptr;
    if (!forklift || !forklift->driven) {
        mReverseUntil.reset();
        mIdleAtPlaceSince.reset();
        mCheckedAt.reset();
        return false;
    }
    const auto press = [&](const std::string& button) {
        if (!button.empty())
            platform::ClickPath(process.GetWorld(), button);
    };
    if (mReverseUntil) {
        if (gameSeconds < *mReverseUntil &&
            GroundDistance(forklift->position, mReverseTo) > PilotTunables::kDriveArriveRadius) {
            if (forklift->forward)
                press(forklift->gearButton);
            mFollower.Follow({forklift->position, mReverseTo});
            return true;
        }
        if (!forklift->forward)
            press(forklift->gearButton);
        mReverseUntil.reset();
        mIdleAtPlaceSince.reset();
        mCheckedAt.reset();
        mNextRoute = gameSeconds;
        return false;
    }
    if (!forklift->forward)
        press(forklift->gearButton);

    bool wedged = false;
    // Stacks and zones work on the forks' arrival: forks standing in one while nothing moves on or off
    // them met it when it had nothing to give or no room, and must meet it anew.
    int onForks = forklift->pallets;
    for (const auto& [product, count] : forklift->load)
        onForks += count;
    const bool atPlace = (mDecision.goal == "load" || mDecision.goal == "unload") && mDecision.destination &&
                         GroundDistance(forklift->forks, *mDecision.destination) <=
                             (mDecision.goal == "unload" ? PilotTunables::kZoneArriveRadius
                                                         : PilotTunables::kDriveArriveRadius) *
                                 2.0f;
    if (atPlace && mIdleAtPlaceSince && onForks == mForksAtArrival) {
        wedged = gameSeconds - *mIdleAtPlaceSince >= PilotTunables::kBackOffSeconds;
    } else if (atPlace) {
        mIdleAtPlaceSince = gameSeconds;
        mForksAtArrival = onForks;
    } else {
        mIdleAtPlaceSince.reset();
    }
    if (gameSeconds >= mNextProgressCheck) {
        const bool steering = mDecision.destination && !mFollower.Arrived();
        wedged = wedged || (steering && mCheckedAt &&
                            GroundDistance(*mCheckedAt, forklift->position) < PilotTunables::kWedgedMove);
        mCheckedAt = forklift->position;
        mNextProgressCheck = gameSeconds + PilotTunables::kWedgedSeconds;
    }
    if (!wedged)
        return false;
    glm::vec3 back = forklift->position - forklift->forks;
    back.y = 0.0f;
    const float length = glm::length(back);
    back = length > 1e-4f ? back / length : glm::vec3(0.0f, 0.0f, -1.0f);
    mReverseTo = forklift->position + back * PilotTunables::kBackOffDistance;
    mReverseUntil = gameSeconds + PilotTunables::kReverseSeconds;
    press(forklift->gearButton);
    mFollower.Follow({forklift->position, mReverseTo});
    return true;
}

void Autopilot::ParkFirst(platform::Process& process, const ForkliftSighting& forklift, Decision& decision) {
    platform::Navigation* navigation = process.GetWorld().FindModule<platform::Navigation>();
    if (!navigation)
        return;
    // Left where the vehicles' ways run, the forklift stands clear of everything, with room round it to
    // climb out and back in.
    const platform::NavigationBackend& surface = navigation->VehicleBackend();
    glm::vec3 onFloor(0.0f);
    const bool off = !surface.Project(forklift.position, onFloor) ||
                     GroundDistance(onFloor, forklift.position) > PilotTunables::kParkedOffFloor;
    if (!off && !mBumpedIn)
        return;
    mBumpedIn = false;
    // Among the machines, the forklift lands the player against them: first onto open floor.
    const std::optional<glm::vec3> side = OpenSide(surface, onFloor);
    const glm::vec3 spot = onFloor + side.value_or(glm::vec3(0.0f, 0.0f, 1.0f)) * PilotTunables::kApproachFar;
    decision = Decision{"park", "Forklift", "to leave it on open floor, then " + decision.reason, spot};
}

bool Autopilot::BlockedByForklift(const Sighting& sighting, double gameSeconds) {
    if (mMoveForkliftUntil && gameSeconds < *mMoveForkliftUntil)
        return true;
    mMoveForkliftUntil.reset();
    if (!sighting.player || !mDecision.destination || mFollower.Arrived() || mStepOffUntil) {
        mWalkCheckedAt.reset();
        return false;
    }
    if (gameSeconds < mNextWalkCheck)
        return false;
    mNextWalkCheck = gameSeconds + PilotTunables::kWedgedSeconds;
    // Stuck: no nearer to where it goes than at the last check, however much it moved meanwhile.
    const glm::vec3 at = *sighting.player;
    const glm::vec3 to = *mDecision.destination;
    const float away = GroundDistance(at, to);
    const bool stuck = mWalkCheckedAt && away > *mWalkCheckedAt - PilotTunables::kWedgedMove;
    mWalkCheckedAt = away;
    const glm::vec3 parked = sighting.forklift->position;
    const bool beside =
        GroundDistance(at, parked) < PilotTunables::kParkedClearance + PilotTunables::kParkedDetour;
    if (stuck && mDecision.goal == "board") {
        // The forklift stands where the way to it ends against something: round it, sideways first.
        glm::vec2 across(to.z - at.z, at.x - to.x);
        across = glm::length(across) > 1e-3f ? glm::normalize(across) : glm::vec2(1.0f, 0.0f);
        const glm::vec2 aside = glm::vec2(at.x, at.z) + across * PilotTunables::kStepOffDistance;
        mFollower.Follow({at, glm::vec3(aside.x, at.y, aside.y)});
        mStepOffUntil = gameSeconds + PilotTunables::kStepOffSeconds;
        return false;
    }
    // Walled in between the forklift and the machines: get in and drive it out of the way.
    if (stuck && beside)
        mMoveForkliftUntil = gameSeconds + PilotTunables::kWedgedSeconds;
    return stuck && beside;
}

bool Autopilot::StepOff(const Sighting& sighting, double gameSeconds) {
    const bool onEntering = mDecision.goal == "pump" || mDecision.goal == "plug" || mDecision.goal == "board";
    if (!sighting.player || !mDecision.destination || !onEntering) {
        mArrivedSince.reset();
        mStepOffUntil.reset();
        return false;
    }
    if (mStepOffUntil) {
        if (gameSeconds < *mStepOffUntil)
            return true;
        mStepOffUntil.reset();
        mArrivedSince.reset();
        mNextRoute = gameSeconds;
        return false;
    }
    if (!mFollower.Arrived()) {
        mArrivedSince.reset();
        return false;
    }
    if (!mArrivedSince)
        mArrivedSince = gameSeconds;
    if (gameSeconds - *mArrivedSince < PilotTunables::kStepOffSeconds)
        return false;
    // Back the way the last path came, or aside when there was none.
    glm::vec3 away = mFollower.Before() - *mDecision.destination;
    away.y = 0.0f;
    const float length = glm::length(away);
    away = length > 0.5f ? away / length : glm::vec3(1.0f, 0.0f, 0.0f);
    mFollower.Follow({*sighting.player, *mDecision.destination + away * PilotTunables::kStepOffDistance});
    mStepOffUntil = gameSeconds + PilotTunables::kStepOffSeconds;
    return true;
}

PlanMemory Autopilot::Remember(const Sighting& sighting, double gameSeconds) {
    // An open popup belongs to the pad the character stands nearest to.
    if (sighting.popupOpen && sighting.player && !sighting.upgraders.empty()) {
        const UpgraderSighting* nearest = &sighting.upgraders.front();
        for (const UpgraderSighting& pad : sighting.upgraders) {
            if (glm::distance(pad.position, *sighting.player) <
                glm::distance(nearest->position, *sighting.player))
                nearest = &pad;
        }
        const auto same = [&](const auto& browsed) { return browsed.first == nearest->name; };
        if (auto browsed = std::find_if(mBrowsed.begin(), mBrowsed.end(), same); browsed != mBrowsed.end())
            browsed->second = gameSeconds;
        else
            mBrowsed.emplace_back(nearest->name, gameSeconds);
    }
    PlanMemory memory;
    for (const UpgraderSighting& pad : sighting.upgraders) {
        const auto same = [&](const auto& browsed) { return browsed.first == pad.name; };
        const auto browsed = std::find_if(mBrowsed.begin(), mBrowsed.end(), same);
        if (browsed == mBrowsed.end() || gameSeconds - browsed->second >= PilotTunables::kBrowseSeconds)
            memory.upgradersDue.push_back(pad.name);
    }
    // The income of the last window, from points of the running total taken every tenth of a window.
    int64_t collected = 0;
    for (const auto& [source, money] : mRecord.income)
        collected += money;
    if (mIncomePoints.empty() ||
        gameSeconds - mIncomePoints.back().first >= PilotTunables::kIncomeWindowSeconds / 10.0)
        mIncomePoints.emplace_back(gameSeconds, collected);
    while (mIncomePoints.size() > 1 &&
           gameSeconds - mIncomePoints[1].first >= PilotTunables::kIncomeWindowSeconds)
        mIncomePoints.pop_front();
    if (const auto& [since, before] = mIncomePoints.front();
        gameSeconds - since >= PilotTunables::kIncomeWindowSeconds)
        memory.incomePerMinute = static_cast<double>(collected - before) / ((gameSeconds - since) / 60.0);
    return memory;
}

void Autopilot::NoteHires(const Sighting& sighting, double gameSeconds) {
    for (const HireSighting& zone : sighting.hires) {
        const auto same = [&](const HireState& state) { return state.seen.name == zone.name; };
        auto state = std::find_if(mHireStates.begin(), mHireStates.end(), same);
        if (state == mHireStates.end()) {
            mHireStates.push_back({zone, zone.owed == 0 && zone.hired});
            continue;
        }
        // Paid for: nothing more owed on the same offer, or the place moved on to its next worker; that
        // move is the hire already counted when the last look saw the offer paid off.
        const bool paid = zone.offer == state->seen.offer ? zone.owed == 0 && state->seen.owed > 0
                                                          : zone.offer > state->seen.offer;
        const bool counted =
            state->counted && (zone.offer == state->seen.offer || zone.offer == state->seen.offer + 1);
        if (paid && !counted)
            mRecord.hires.push_back({zone.name, state->seen.price, gameSeconds});
        state->counted = zone.offer == state->seen.offer ? counted || paid : false;
        state->seen = zone;
    }
    // A place goes once its last worker is paid for: that is a hire when it went while being paid.
    for (auto state = mHireStates.begin(); state != mHireStates.end();) {
        const auto same = [&](const HireSighting& zone) { return zone.name == state->seen.name; };
        if (std::any_of(sighting.hires.begin(), sighting.hires.end(), same)) {
            ++state;
            continue;
        }
        if (!state->counted && mDecision.goal == "hire" && mDecision.target == state->seen.name)
            mRecord.hires.push_back({state->seen.name, state->seen.price, gameSeconds});
        state = mHireStates.erase(state);
    }
}

void Autopilot::Note(Landmark::Kind kind, const std::string& name, glm::vec3 position) {
    const auto same = [&](const Landmark& seen) { return seen.kind == kind && seen.name == name; };
    // Where it was seen last: a pad rises with its building.
    if (const auto seen = std::find_if(mRecord.landmarks.begin(), mRecord.landmarks.end(), same);
        seen != mRecord.landmarks.end()) {
        seen->position = position;
    } else {
        mRecord.landmarks.push_back({kind, name, position});
    }
}

void Autopilot::Route(platform::Process& process, glm::vec3 from, std::optional<glm::vec3> parked,
                      bool straightOn) {
    const glm::vec3 to = *mDecision.destination;
    mRouteProblem.clear();
    platform::Navigation* navigation = process.GetWorld().FindModule<platform::Navigation>();
    if (!navigation) {
        // No agent made the navigation surface: the scene is open floor.
        mFollower.Follow({from, to});
        return;
    }
    // At a wheel the ways keep a vehicle's width from what blocks them; a vehicle standing too close to
    // something for them finds its way out on the walkers' ways.
    const platform::NavigationBackend& walkers = navigation->Backend();
    const platform::NavigationBackend& surface = mSteered.Get() ? navigation->VehicleBackend() : walkers;
    // The forks meet a stack straight on, from its most open side.
    const std::optional<glm::vec3> side =
        mDecision.goal == "load" && !mDrivingTruck ? OpenSide(surface, to) : std::nullopt;
    const glm::vec3 end = side ? to + *side * PilotTunables::kApproachFar : to;
    surface.ComputePath(from, end, mPath);
    if (mPath.status == platform::NavPathStatus::Invalid && &surface != &walkers)
        walkers.ComputePath(from, end, mPath);
    if (side && mPath.status == platform::NavPathStatus::Complete) {
        mPath.corners.push_back(to + *side * PilotTunables::kApproachNear);
        mPath.corners.push_back(to);
    }
    switch (mPath.status) {
        case platform::NavPathStatus::Complete:
            break;
        case platform::NavPathStatus::Partial:
            mRouteProblem = fmt::format("the way to {} at {} ends at {}", mDecision.target, Point(to),
                                        Point(mPath.corners.back()));
            break;
        case platform::NavPathStatus::Invalid:
            mRouteProblem =
                fmt::format("no way from {} to {} at {}", Point(from), mDecision.target, Point(to));
            break;
    }
    // Off the surface (a vehicle pushed into a machine block): head straight for it, and let the wedge
    // check back it out.
    if (mPath.status == platform::NavPathStatus::Invalid || mPath.corners.empty())
        mPath.corners = {from, to};
    // Where the way ends short, go on straight when it is for a driller truck (the field lies beyond the
    // surface's edge) or into a yard (its hole keeps the walkers' ways out, not the player).
    else if (mPath.status == platform::NavPathStatus::Partial && straightOn)
        mPath.corners.push_back(to);
    if (parked)
        mFollower.Follow(AroundParked(mPath.corners, *parked));
    else
        mFollower.Follow(mPath.corners);
}
