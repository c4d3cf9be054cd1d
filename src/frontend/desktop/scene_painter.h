#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "frontend/desktop/view_camera.h"
#include "platform/core/math.h"

namespace platform {
class World;
}

namespace frontend {

/// The placeholder shapes renderers are drawn as, each filling the unit box around the origin.
enum class MeshKind { Box, Cylinder, Sphere, Capsule, Plane };
inline constexpr size_t kMeshKindCount = 5;

/// The shape a mesh asset's name asks for ("Cylinder.004" is a cylinder); a box when it names none.
MeshKind MeshKindOf(std::string_view meshName);

/// Draws the world's renderers, the ground and the trigger pads with one lit colour shader, on the GL
/// context current when it is made. Its GL objects belong to that context: a new context needs a new
/// painter.
class ScenePainter {
public:
    ScenePainter();
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    /// Whether the shader compiled and linked; a painter that did not draws nothing.
    bool Ready() const { return mProgram != 0; }

    /// Clears the picture and draws every visible renderer and pad as `camera` sees them.
    void Paint(const platform::World& world, const ViewCamera& camera);
    /// Draws of the last Paint.
    int LastDrawCount() const { return mDraws; }

private:
    struct Mesh {
        uint32_t vertexArray = 0;
        uint32_t buffer = 0;
        int vertexCount = 0;
    };

    void Draw(MeshKind kind, const glm::mat4& model, platform::Colour colour,
              const glm::mat4& viewProjection);

    uint32_t mProgram = 0;
    int mModelLocation = -1;
    int mViewProjectionLocation = -1;
    int mColourLocation = -1;
    std::array<Mesh, kMeshKindCount> mMeshes{};
    int mDraws = 0;
};

}  // namespace frontend
