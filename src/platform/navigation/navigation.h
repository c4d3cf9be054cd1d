#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/navigation/navigation_backend.h"
#include "platform/scene/world.h"

namespace platform {

class NavMeshAgent;
class NavMeshSurface;

/// The world's walkable surface and its agents. Made on first use by the first agent created; moves
/// every enabled agent on an active object in the navigation phase, by the frame's scaled seconds, in
/// the order the agents were created. Agents never push each other apart.
class Navigation final : public WorldModule {
public:
    /// Starts with the open-floor backend (a floor at y = 0).
    explicit Navigation(World& world);
    ~Navigation() override;

    /// The backend paths are computed with; a surface waiting to be built is built first.
    const NavigationBackend& Backend();
    /// Builds `surface` before the next path query or move: by then every object of the scene being
    /// loaded exists, so its obstacles are all there. A later request replaces an earlier one.
    void RequestBuild(NavMeshSurface& surface);
    /// The backend vehicles' ways are computed with: a mesh kept further from obstacles when the surface
    /// asks for one (built on the first call after), else the walkers' backend.
    const NavigationBackend& VehicleBackend();
    /// How to build the vehicles' backend when it is first asked for; none, or a build that gives none,
    /// makes them use the walkers'.
    void SetVehicleBuild(std::function<std::unique_ptr<NavigationBackend>()> build);
    /// Replaces the backend (a navigation mesh once the scene is loaded); null restores the open floor.
    /// Walks in progress keep their corners; new destinations and re-plans use the new backend.
    void SetBackend(std::unique_ptr<NavigationBackend> backend);

    /// Called by an agent when it is created; agents move in the order they joined.
    void AddAgent(NavMeshAgent& agent);
    /// Called by an agent when it is destroyed.
    void RemoveAgent(const NavMeshAgent& agent);
    /// Number of agents known, whatever their state.
    size_t AgentCount() const { return mAgents.size(); }

    /// Moves every enabled agent on an active object by `scaledSeconds`.
    void Navigate(double scaledSeconds) override;

    /// The world this module serves.
    World& GetWorld() const { return mWorld; }

private:
    void BuildRequested();

    World& mWorld;
    Ref<NavMeshSurface> mRequested;
    std::unique_ptr<NavigationBackend> mBackend;
    std::unique_ptr<NavigationBackend> mVehicleBackend;
    std::function<std::unique_ptr<NavigationBackend>()> mVehicleBuild;
    std::vector<Ref<NavMeshAgent>> mAgents;
};

}  // namespace platform
