/*
 * Gathers a flat floor and everything that blocks it from the scene, and installs the resulting
 * navigation mesh in the world's navigation module. OnCreate asks the module for a build; Build
 * collects the source, makes the mesh, reports agents standing off it and hands it over. A
 * positive vehicle radius also registers a function that makes a second mesh on demand. Both
 * meshes go through CollectSource and Settings, so they differ in radius and in the moment the
 * scene is read.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/world_shape.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

// A box whose axis is this close to the vertical stands upright: its footprint is its own rectangle.
constexpr float kUpright = 0.999f;

// Goes around the rectangle in order, as a footprint requires. Centre (5, 5) with half sizes 1
// along x and 2 along z gives (4, 3), (6, 3), (6, 7), (4, 7).
NavFootprint Rectangle(glm::vec3 center, glm::vec3 axisA, float halfA, glm::vec3 axisB, float halfB) {
    const glm::vec2 c{center.x, center.z};
    const glm::vec2 a = glm::vec2(axisA.x, axisA.z) * halfA;
    const glm::vec2 b = glm::vec2(axisB.x, axisB.z) * halfB;
    return {c - a - b, c + a - b, c + a + b, c - a + b};
}

NavFootprint FootprintOf(const Aabb& bounds) {
    return {glm::vec2{bounds.min.x, bounds.min.z}, glm::vec2{bounds.max.x, bounds.min.z},
            glm::vec2{bounds.max.x, bounds.max.z}, glm::vec2{bounds.min.x, bounds.max.z}};
}

// What a solid shape covers of the floor: its own rectangle when it stands upright, else its bounds.
NavFootprint FootprintOf(const WorldShape& shape) {
    if (shape.kind == ShapeKind::Box) {
        // Any of the three axes may be the vertical one, pointing up or down. If it is axis 1,
        // axes 2 and 0 span the footprint, so a box turned about the vertical keeps its true
        // outline.
        for (int up = 0; up < 3; ++up) {
            if (std::abs(shape.axes[up].y) < kUpright)
                continue;
            const int a = (up + 1) % 3;
            const int b = (up + 2) % 3;
            return Rectangle(shape.center, shape.axes[a], shape.halfExtents[a], shape.axes[b],
                             shape.halfExtents[b]);
        }
    }
    // Bounds can cover more floor than the shape does, which errs toward blocking.
    return FootprintOf(BoundsOf(shape));
}

// A static solid collider that reaches above a step and below an agent's head blocks the floor.
bool Blocks(const Collider& collider, const WorldShape& shape, float floorHeight,
            const NavMeshSettings& settings) {
    // Shapes with a rigidbody are left out because the mesh is fixed once built. A shape that is
    // not finite must be skipped too, or its footprint would make the whole build fail.
    if (collider.isTrigger || !collider.IsActiveAndEnabled() || collider.AttachedRigidbody() ||
        !IsFinite(shape))
        return false;
    const Aabb bounds = BoundsOf(shape);
    // With the floor at 0, climb 0.4 and height 2, a kerb with its top at 0.3 and a beam with its
    // underside at 2.0 do not block, while a wall from 0 to 3 does.
    return bounds.max.y > floorHeight + settings.maxClimb &&
           bounds.min.y < floorHeight + settings.agentHeight;
}

// The world corners of a rectangle of `size` (x by z) centred at `center` in the transform's space.
NavFootprint FootprintOn(const Transform& transform, glm::vec3 center, glm::vec3 size) {
    // The absolute value makes a negative size give the same corners as a positive one.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    NavFootprint corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        // Each corner goes through the full transform, so rotation and scale apply. A mirroring
        // scale can reverse the winding, which the mesh build corrects for the floor.
        const glm::vec3 world =
            transform.TransformPoint(center + glm::vec3(signs[i].x * half.x, 0.0f, signs[i].y * half.z));
        corners[i] = {world.x, world.z};
    }
    return corners;
}

std::string Describe(glm::vec3 point) {
    return fmt::format("({}, {}, {})", point.x, point.y, point.z);
}

}  // namespace

NavFootprint NavMeshHole::WorldFootprint() const {
    return FootprintOn(GetTransform(), center, size);
}

// Climb and cell height keep their defaults. The blocking test and the mesh build both take their
// values from here, so they agree on which steps and headroom count.
NavMeshSettings NavMeshSurface::Settings() const {
    NavMeshSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.cellSize = cellSize;
    return settings;
}

// Without a world the result is the bare floor, with nothing blocked.
NavMeshSource NavMeshSurface::CollectSource() const {
    NavMeshSource source;
    const Transform& transform = GetTransform();
    source.floorHeight = transform.Position().y;
    source.floor = FootprintOn(transform, glm::vec3(0.0f), size);
    World* world = GetWorld();
    if (!world)
        return source;
    const NavMeshSettings settings = Settings();
    for (Component* component : world->AllComponents()) {
        if (!component->IsActiveAndEnabled())
            continue;
        // A hole blocks at whatever height it lies, while a collider must first pass the height
        // test.
        if (const auto* hole = dynamic_cast<const NavMeshHole*>(component)) {
            source.blocked.push_back(hole->WorldFootprint());
        } else if (const auto* collider = dynamic_cast<const Collider*>(component)) {
            const WorldShape shape = collider->ComputeWorldShape();
            if (Blocks(*collider, shape, source.floorHeight, settings))
                source.blocked.push_back(FootprintOf(shape));
        }
    }
    return source;
}

bool NavMeshSurface::Build() {
    World* world = GetWorld();
    if (!world)
        return false;
    std::string error;
    std::unique_ptr<NavMeshBackend> backend = NavMeshBackend::Build(CollectSource(), Settings(), error);
    // Returns before touching the navigation module, so a failed build does not replace the
    // backend already set there.
    if (!backend) {
        world->GetLog().Error(
            fmt::format("[NAV] navigation surface '{}' cannot be built: {}", GetGameObject().Name(), error));
        return false;
    }
    // An agent off the mesh is reported but does not fail the build. The loop must run before the
    // backend is moved away below.
    for (const NavMeshAgent* agent : world->FindObjectsOfType<NavMeshAgent>()) {
        const glm::vec3 position = agent->GetTransform().Position();
        glm::vec3 onSurface;
        if (!backend->Project(position, onSurface)) {
            world->GetLog().Error(fmt::format("[NAV] agent '{}' at {} is off the navigation mesh of '{}'",
                                              agent->GetGameObject().Name(), Describe(position),
                                              GetGameObject().Name()));
        }
    }
    Navigation& navigation = world->GetModule<Navigation>();
    navigation.SetBackend(std::move(backend));
    if (vehicleRadius > 0.0f) {
        // Built when a vehicle first asks for a way: a scene nobody drives by way-finding pays nothing.
        const Ref<NavMeshSurface> self(this);
        // Captures a reference, not the raw pointer, because the surface may be gone when the
        // function runs. The fields and colliders are read at that time, so the vehicle mesh
        // reflects the scene as it is then.
        navigation.SetVehicleBuild([self]() -> std::unique_ptr<NavigationBackend> {
            NavMeshSurface* surface = self.Get();
            World* owner = surface ? surface->GetWorld() : nullptr;
            if (!owner)
                return nullptr;
            NavMeshSettings vehicles = surface->Settings();
            // Only the radius changes: vehicles share the agents' height, climb and cell size, and
            // therefore the same blocking rules.
            vehicles.agentRadius = surface->vehicleRadius;
            std::string problem;
            std::unique_ptr<NavMeshBackend> ways =
                NavMeshBackend::Build(surface->CollectSource(), vehicles, problem);
            // The problem is logged here, and the caller receives null.
            if (!ways) {
                owner->GetLog().Error(
                    fmt::format("[NAV] navigation surface '{}' has no ways for vehicles of radius {}: {}",
                                surface->GetGameObject().Name(), surface->vehicleRadius, problem));
            }
            return ways;
        });
    }
    return true;
}

// Asks the module for the build instead of calling Build directly. A template has no world and
// requests nothing.
void NavMeshSurface::OnCreate() {
    if (World* world = GetWorld())
        world->GetModule<Navigation>().RequestBuild(*this);
}

}  // namespace platform
