/*
 * Walks an object along the corners of a path that a navigation backend computes. SetDestination
 * stores the goal and Plan fills the path; each Move then spends speed times seconds along the
 * corners and writes the transform. The path position, next corner and walk state carry the
 * progress between moves. The last position links them to the transform: when it differs from the
 * object's real position, Move plans again and the query methods project the new place.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

// Float noise over a walk of many frames: without the slack a corner that speed and time say is reached
// would be reached one frame later (0.1 mm, far below anything a player or a rule can see).
constexpr float kArrivalSlack = 1e-4f;

std::string Describe(glm::vec3 point) {
    return fmt::format("({}, {}, {})", point.x, point.y, point.z);
}

}  // namespace

bool NavMeshAgent::SetDestination(glm::vec3 destination) {
    const NavigationBackend* backend = FindBackend();
    if (!backend) {
        // Templates have no world and so no surface to walk on.
        return false;
    }
    // Kept as asked, not as the path's end, so a new plan after a teleport aims at the original
    // goal even if the first path was partial.
    mRequested = destination;
    const glm::vec3 position = GetTransform().Position();
    if (!Plan(position, *backend))
        return false;
    // This is the object's own position, while Plan sets the path position to the first corner on
    // the surface. Storing the corner here would look like a teleport and plan again on the next
    // move.
    mLastPosition = position;
    return true;
}

bool NavMeshAgent::Plan(glm::vec3 from, const NavigationBackend& backend) {
    backend.ComputePath(from, mRequested, mPath);
    // An empty path counts as Invalid whatever its status, so front() and back() below have an
    // element.
    if (mPath.status == NavPathStatus::Invalid || mPath.corners.empty()) {
        mPath.status = NavPathStatus::Invalid;
        mPath.corners.clear();
        mNextCorner = 0;
        mWalk = Walk::None;
        if (World* world = GetWorld()) {
            world->GetLog().Error(fmt::format("[NAV] agent '{}' cannot walk from {} to {}: no path",
                                              GetGameObject().Name(), Describe(from), Describe(mRequested)));
        }
        return false;
    }
    if (mPath.status == NavPathStatus::Partial) {
        if (World* world = GetWorld()) {
            world->GetLog().Warning(fmt::format(
                "[NAV] agent '{}' cannot reach {}: it walks to {}, the nearest point it can reach",
                GetGameObject().Name(), Describe(mRequested), Describe(mPath.corners.back())));
        }
    }
    mPathPosition = mPath.corners.front();
    // Corner 0 is the start itself. A path of one corner leaves nothing ahead, and the next
    // unstopped move of positive length finishes it.
    mNextCorner = 1;
    mWalk = Walk::Walking;
    return true;
}

glm::vec3 NavMeshAgent::Destination() const {
    if (mWalk != Walk::None && !mPath.corners.empty())
        return mPath.corners.back();
    return GetTransform().Position();
}

const NavigationBackend* NavMeshAgent::FindBackend() const {
    World* world = GetWorld();
    if (!world)
        return nullptr;
    return &world->GetModule<Navigation>().Backend();
}

glm::vec3 NavMeshAgent::CurrentPathPosition() const {
    const glm::vec3 position = GetTransform().Position();
    if (position == mLastPosition)
        return mPathPosition;
    // Starts as the raw position, which is still the answer when there is no backend or
    // NavMeshBackend finds no surface and leaves the output untouched.
    glm::vec3 onSurface = position;
    if (const NavigationBackend* backend = FindBackend())
        backend->Project(position, onSurface);
    return onSurface;
}

std::vector<glm::vec3> NavMeshAgent::PathCorners() const {
    std::vector<glm::vec3> corners;
    if (mWalk == Walk::None)
        return corners;
    // With corners A, B, C and next corner 2, the result is the current position and C.
    corners.push_back(CurrentPathPosition());
    if (mWalk == Walk::Walking) {
        corners.insert(corners.end(), mPath.corners.begin() + static_cast<std::ptrdiff_t>(mNextCorner),
                       mPath.corners.end());
    }
    return corners;
}

// Ignores the stopping distance: a walk 5 m from its end with a stopping distance of 2 reports 5,
// then 0 once finished.
float NavMeshAgent::RemainingDistance() const {
    if (mWalk != Walk::Walking)
        return 0.0f;
    float total = 0.0f;
    glm::vec3 from = CurrentPathPosition();
    for (size_t i = mNextCorner; i < mPath.corners.size(); ++i) {
        total += glm::distance(from, mPath.corners[i]);
        from = mPath.corners[i];
    }
    return total;
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    glm::vec3 onSurface = position;
    const NavigationBackend* backend = FindBackend();
    // Projects before clearing, so a refused warp keeps the current walk. Without a backend the
    // position is taken as given.
    if (backend && !backend->Project(position, onSurface)) {
        GetWorld()->GetLog().Error(
            fmt::format("[NAV] agent '{}' cannot be placed at {}: no walkable surface there",
                        GetGameObject().Name(), Describe(position)));
        return false;
    }
    Clear();
    GetTransform().SetPosition(onSurface);
    mLastPosition = GetTransform().Position();
    mPathPosition = onSurface;
    return true;
}

void NavMeshAgent::ResetPath() {
    Clear();
}

// Leaves the requested goal and last position alone; Warp sets the last position itself after
// calling this.
void NavMeshAgent::Clear() {
    mWalk = Walk::None;
    mPath.status = NavPathStatus::Invalid;
    mPath.corners.clear();
    mNextCorner = 0;
    mVelocity = glm::vec3(0.0f);
}

void NavMeshAgent::OnCreate() {
    if (World* world = GetWorld())
        world->GetModule<Navigation>().AddAgent(*this);
}

void NavMeshAgent::OnDestroy() {
    if (World* world = GetWorld()) {
        if (Navigation* navigation = world->FindModule<Navigation>())
            navigation->RemoveAgent(*this);
    }
}

void NavMeshAgent::Move(float seconds, const NavigationBackend& backend) {
    mVelocity = glm::vec3(0.0f);
    if (mWalk != Walk::Walking)
        return;
    Transform& transform = GetTransform();
    const glm::vec3 placed = transform.Position();
    if (placed != mLastPosition) {
        // Game code placed the object since the last move: the walk goes on from there.
        if (!Plan(placed, backend))
            return;
        mLastPosition = placed;
    }
    // Comes after the teleport check, so a stopped agent still plans from its new place. The
    // negated comparison also turns away a NaN time.
    if (isStopped || !(seconds > 0.0f))
        return;

    float metresPerSecond = speed;
    if (!std::isfinite(metresPerSecond) || metresPerSecond < 0.0f) {
        if (!mSpeedWarned) {
            mSpeedWarned = true;
            GetWorld()->GetLog().Error(
                fmt::format("[NAV] agent '{}' has speed {}: expected a finite speed of 0 "
                            "or more; it stands still",
                            GetGameObject().Name(), metresPerSecond));
        }
        metresPerSecond = 0.0f;
    }
    const float stopShort = std::isfinite(stoppingDistance) ? std::max(stoppingDistance, 0.0f) : 0.0f;

    // How far to go this move: the whole budget, or exactly up to the end (less the stopping distance).
    float remaining = 0.0f;
    {
        glm::vec3 from = mPathPosition;
        for (size_t i = mNextCorner; i < mPath.corners.size(); ++i) {
            remaining += glm::distance(from, mPath.corners[i]);
            from = mPath.corners[i];
        }
    }
    float budget = metresPerSecond * seconds;
    // With 5 m remaining and a stopping distance of 2, 3 m are to go. If the agent starts inside
    // the stopping distance this is negative, the budget becomes 0 and the walk finishes without
    // moving.
    const float toGo = remaining - stopShort;
    const bool finishes = toGo <= budget + kArrivalSlack;
    if (finishes)
        budget = std::max(toGo, 0.0f);

    // Along the corners; reaching a corner lands on it exactly, so the end is hit without drift.
    const glm::vec3 start = mPathPosition;
    while (mNextCorner < mPath.corners.size()) {
        const glm::vec3 corner = mPath.corners[mNextCorner];
        const float gap = glm::distance(mPathPosition, corner);
        const bool lastCorner = mNextCorner + 1 == mPath.corners.size();
        // A budget of 0.07 against a gap of 0.05 lands on the corner and carries 0.02 into the
        // next leg. The second test forces the landing on the last corner, because rounding over
        // many legs could leave the budget short by more than the slack.
        if (gap <= budget + kArrivalSlack || (finishes && stopShort == 0.0f && lastCorner)) {
            mPathPosition = corner;
            budget = std::max(budget - gap, 0.0f);
            ++mNextCorner;
            continue;
        }
        // The gap exceeds the budget plus the slack here, so the division cannot be by zero.
        if (budget > 0.0f)
            mPathPosition += (corner - mPathPosition) * (budget / gap);
        break;
    }
    if (finishes)
        mWalk = Walk::Finished;

    if (mPathPosition != start) {
        transform.SetPosition(mPathPosition);
        // Measured from the path position, so the first drop onto the surface adds nothing to the
        // velocity. Around a corner it is the straight line between both ends, hence shorter than
        // the distance walked.
        const glm::vec3 motion = mPathPosition - start;
        mVelocity = motion / seconds;
        // Height is dropped to keep the object upright, and a motion under a micrometre in the
        // plane gives no usable direction.
        const glm::vec3 heading{motion.x, 0.0f, motion.z};
        if (updateRotation && glm::dot(heading, heading) > 1e-12f)
            transform.SetRotation(LookRotation(heading));
    }
    // Read back from the transform because the next teleport check compares exactly.
    mLastPosition = transform.Position();
}

}  // namespace platform
