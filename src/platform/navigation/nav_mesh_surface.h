#pragma once

#include <glm/vec3.hpp>

#include "platform/navigation/nav_mesh_backend.h"
#include "platform/scene/component.h"

namespace platform {

/// A box footprint where nobody walks (water, a pit, a fenced-off lot), on its object's pose; it blocks
/// the floor without a collider.
class NavMeshHole final : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// The footprint's centre in the object's space.
    glm::vec3 center{0.0f};
    /// Edge lengths in the object's space; only x and z count.
    glm::vec3 size{1.0f};

    /// The footprint's world corners.
    NavFootprint WorldFootprint() const;
};

/// The scene's walkable floor: a rectangle centred on its object, turned with it, at its height. The
/// navigation mesh is built from it before the world's first path query or move, once every object of
/// the loaded scene exists, minus the holes and the solid colliders that stand on it without a rigid
/// body (buildings, walls). A scene without one walks on the open floor.
class NavMeshSurface final : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// Edge lengths of the floor in the object's space; only x and z count.
    glm::vec3 size{20.0f, 0.0f, 20.0f};
    float agentRadius = 0.5f;
    /// Above 0, a second mesh is built for the vehicles that drive the floor (a forklift, a truck), whose
    /// ways keep this far from what blocks it: a way for walkers squeezes through gaps a vehicle does not.
    float vehicleRadius = 0.0f;
    float agentHeight = 2.0f;
    /// Metres per cell of the mesh build: smaller follows obstacles closer and costs more to build.
    float cellSize = 0.3f;

    /// Builds the mesh from what is in the world now and gives it to the world's navigation. False, with
    /// an error line naming this object and the reason, when it cannot: the previous surface stays. Agents
    /// left off the new mesh are named in an error line each.
    bool Build();
    /// What Build makes the mesh from: the floor, the holes and the obstacles' footprints, in the order
    /// the world holds them.
    NavMeshSource CollectSource() const;
    /// The settings Build uses.
    NavMeshSettings Settings() const;

    /// Asks the world's navigation to build this surface before its first use.
    void OnCreate() override;
};

}  // namespace platform
