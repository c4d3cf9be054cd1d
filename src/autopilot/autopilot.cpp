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

}  // namespace

Autopilot::Autopilot(DecisionSink onDecision) : mOnDecision(std::move(onDecision)) {}

bool Autopilot::BeforeFrame(platform::Process& process, double gameSeconds) {
    const double frameSeconds = gameSeconds - mLastSeconds;
    mLastSeconds = gameSeconds;
    const std::optional<glm::vec3> position = PlayerPosition(process);
    if (position && mLastPosition) {
        mRecord.walked +=
            glm::length(glm::vec2(position->x - mLastPosition->x, position->z - mLastPosition->z));
    }
    mLastPosition = position;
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
        stick = mFollower.Steer(*position, mCameraYaw, PilotTunables::kCornerRadius,
                                PilotTunables::kArriveRadius);
    }
    process.GetWorld().GetJoystick().SetDirection(stick.x, stick.y);
    return !mRecord.takeOffSeconds && !mRecord.stall;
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
    const Sighting sighting = Look(process);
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

    Decision decision = Plan(sighting, mDecision, Remember(sighting, gameSeconds));
    const bool changed = decision.goal != mDecision.goal || decision.target != mDecision.target;
    // A pad may move while the building around it rises: the same goal, a new way to it.
    const bool moved = decision.destination != mDecision.destination;
    mDecision = std::move(decision);
    if (changed) {
        ++mRecord.decisions;
        if (mOnDecision)
            mOnDecision(gameSeconds, mDecision);
    }
    if (!mDecision.press.empty() && platform::ClickPath(process.GetWorld(), mDecision.press))
        mRecord.upgrades.push_back({mDecision.target,
                                    [&] {
                                        for (const OfferSighting& offer : sighting.offers) {
                                            if (offer.button == mDecision.press)
                                                return offer.price;
                                        }
                                        return 0;
                                    }(),
                                    gameSeconds});
    if (sighting.player && mDecision.destination && (changed || moved || gameSeconds >= mNextRoute)) {
        Route(process, *sighting.player);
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
        // Paid for: nothing more owed on the same offer, or the place moved on to its next worker.
        const bool paid = zone.offer == state->seen.offer ? zone.owed == 0 && state->seen.owed > 0
                                                          : zone.offer > state->seen.offer;
        const bool counted = zone.offer == state->seen.offer && state->counted;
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

void Autopilot::Route(platform::Process& process, glm::vec3 from) {
    const glm::vec3 to = *mDecision.destination;
    mRouteProblem.clear();
    platform::Navigation* navigation = process.GetWorld().FindModule<platform::Navigation>();
    if (!navigation) {
        // No agent made the navigation surface: the scene is open floor.
        mFollower.Follow({from, to});
        return;
    }
    navigation->Backend().ComputePath(from, to, mPath);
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
    mFollower.Follow(mPath.corners);
}
