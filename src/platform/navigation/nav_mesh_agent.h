#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/navigation_backend.h"
#include "platform/scene/component.h"

namespace platform {

class Navigation;

/// Walks its object over the walkable surface toward a destination at constant speed, through the
/// corners of a path computed at once (never pending), and stops exactly on the destination. Agents move
/// in the navigation phase by scaled time, so time scale 0 freezes them. The object stands on the surface
/// while it walks; a standing agent never touches its transform, so game code may tween or turn it.
///
/// Placing the object (writing its position) between moves teleports the agent: an unfinished walk goes
/// on from the new place. A disabled agent leaves the transform alone and, enabled again, goes on from
/// wherever the object is then.
class NavMeshAgent final : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// Metres per second; read at every move, so a change applies to a walk at once.
    float speed = 3.5f;
    /// The walk ends this far along the path before its end; 0 ends exactly on it.
    float stoppingDistance = 0.0f;
    /// A walking agent turns its object toward where it goes (yaw only, upright).
    bool updateRotation = true;
    /// A stopped agent keeps its walk but does not move until this is cleared.
    bool isStopped = false;

    /// Plans a walk from the object's position to `destination` dropped onto the surface. False, with an
    /// error line and no walk, when there is no path; a partial path walks to the nearest reachable point.
    bool SetDestination(glm::vec3 destination);
    /// The end of the current or last walk; the object's position when there is none.
    glm::vec3 Destination() const;
    /// Paths are computed inside SetDestination, so one is never waiting.
    bool PathPending() const { return false; }
    /// Status of the last path planned; Invalid before the first and after ResetPath or Warp.
    NavPathStatus PathStatus() const { return mPath.status; }
    /// What is left to walk: the agent's current position on the surface, then the corners ahead. A
    /// finished walk gives the position alone; no path gives none.
    std::vector<glm::vec3> PathCorners() const;
    /// Metres from corner to corner of PathCorners; 0 when there are fewer than two.
    float RemainingDistance() const;
    /// True while a walk is unfinished, stopped or not.
    bool HasPath() const { return mWalk == Walk::Walking; }
    /// World metres per second of the last move; zero when the agent did not move in it.
    glm::vec3 Velocity() const { return mVelocity; }
    /// Places the object at `position` on the surface and ends any walk. False, with an error line and
    /// the object left where it was, when the point has no surface.
    bool Warp(glm::vec3 position);
    /// Ends any walk; the agent stands where it is.
    void ResetPath();

    /// Joins the world's navigation module.
    void OnCreate() override;
    /// Leaves the navigation module.
    void OnDestroy() override;

private:
    friend class Navigation;

    enum class Walk { None, Walking, Finished };

    /// One move of `seconds` (scaled); called by the navigation module for enabled agents on active objects.
    void Move(float seconds, const NavigationBackend& backend);
    /// Plans from `from` to the requested destination; false (walk over, error line) when impossible.
    bool Plan(glm::vec3 from, const NavigationBackend& backend);
    /// Where the agent stands on the surface now, following a teleport if there was one.
    glm::vec3 CurrentPathPosition() const;
    /// The world's backend; null for templates.
    const NavigationBackend* FindBackend() const;
    /// Ends the walk and forgets its path.
    void Clear();

    NavPath mPath;
    // Corner being walked to; the corners before it are behind the agent.
    size_t mNextCorner = 0;
    Walk mWalk = Walk::None;
    glm::vec3 mRequested{0.0f};
    glm::vec3 mPathPosition{0.0f};
    // The object's world position as the agent last left it; any other value means game code placed it.
    glm::vec3 mLastPosition{0.0f};
    glm::vec3 mVelocity{0.0f};
    bool mSpeedWarned = false;
};

}  // namespace platform
