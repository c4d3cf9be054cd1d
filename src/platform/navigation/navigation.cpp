/*
 * Holds the world's path backends and its agent list, and delays building a surface until somebody
 * needs it. RequestBuild only stores a reference; Backend, VehicleBackend and Navigate run
 * BuildRequested before they touch a backend. SetBackend discards the vehicles' backend and its
 * builder, so SetVehicleBuild has to come after SetBackend for the same surface.
 */
#include "platform/navigation/navigation.h"

#include <algorithm>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/straight_line_backend.h"

namespace platform {

Navigation::Navigation(World& world) : mWorld(world), mBackend(std::make_unique<StraightLineBackend>()) {}

Navigation::~Navigation() = default;

void Navigation::SetBackend(std::unique_ptr<NavigationBackend> backend) {
    mBackend = backend ? std::move(backend) : std::make_unique<StraightLineBackend>();
    // Ways for vehicles belong to the surface that was replaced.
    mVehicleBackend.reset();
    mVehicleBuild = nullptr;
}

const NavigationBackend& Navigation::Backend() {
    BuildRequested();
    return *mBackend;
}

const NavigationBackend& Navigation::VehicleBackend() {
    BuildRequested();
    // The builder is dropped after one run. If it returned null, later calls fall through to the
    // walkers' backend and do not try again.
    if (mVehicleBuild) {
        mVehicleBackend = mVehicleBuild();
        mVehicleBuild = nullptr;
    }
    return mVehicleBackend ? *mVehicleBackend : *mBackend;
}

void Navigation::SetVehicleBuild(std::function<std::unique_ptr<NavigationBackend>()> build) {
    mVehicleBackend.reset();
    mVehicleBuild = std::move(build);
}

void Navigation::RequestBuild(NavMeshSurface& surface) {
    mRequested = Ref<NavMeshSurface>(&surface);
}

void Navigation::BuildRequested() {
    NavMeshSurface* surface = mRequested.Get();
    if (!surface)
        return;
    // Cleared before Build, so a call back into Backend during the build finds nothing waiting
    // instead of recursing, and a failed build is not repeated.
    mRequested = {};
    surface->Build();
}

void Navigation::AddAgent(NavMeshAgent& agent) {
    const Ref<NavMeshAgent> added(&agent);
    if (std::find(mAgents.begin(), mAgents.end(), added) == mAgents.end())
        mAgents.push_back(added);
}

void Navigation::RemoveAgent(const NavMeshAgent& agent) {
    const Handle handle = agent.GetHandle();
    std::erase_if(mAgents, [handle](const Ref<NavMeshAgent>& known) { return known.handle == handle; });
}

void Navigation::Navigate(double scaledSeconds) {
    BuildRequested();
    const float seconds = static_cast<float>(scaledSeconds);
    // Moving calls no game code, so the list cannot change under the loop; gone agents are dropped as
    // it passes, which keeps the order of the rest.
    size_t kept = 0;
    for (size_t i = 0; i < mAgents.size(); ++i) {
        NavMeshAgent* agent = mAgents[i].Get();
        if (!agent)
            continue;
        // `kept` never passes `i`, so no unread entry is overwritten: with the second of three
        // agents gone, the third moves from index 2 to 1.
        mAgents[kept++] = mAgents[i];
        if (agent->IsActiveAndEnabled())
            agent->Move(seconds, *mBackend);
    }
    mAgents.resize(kept);
}

}  // namespace platform
