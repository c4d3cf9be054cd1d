/*
 * Draws a world as lit, single-colour shapes with OpenGL. The constructor compiles one shader
 * program and uploads a unit-sized triangle list per mesh kind; after that, drawing means choosing
 * a list and stretching it with a model matrix. Paint clears the picture, then sends the ground,
 * the trigger pads and the renderers through Draw, which counts them for LastDrawCount. The same
 * GL context has to be current for construction, painting and destruction.
 */
#include "frontend/desktop/scene_painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <SDL_opengl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/media/mesh_filter.h"
#include "platform/media/renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace frontend {

namespace {

constexpr platform::Colour kSky{0.55f, 0.70f, 0.85f, 1.0f};
constexpr platform::Colour kGround{0.36f, 0.45f, 0.33f, 1.0f};
constexpr platform::Colour kPad{0.86f, 0.80f, 0.52f, 1.0f};
// The plane is centred on the origin, so the ground reaches from -200 to 200 along x and z.
constexpr float kGroundSize = 400.0f;
constexpr float kPadThickness = 0.04f;
// Slices around the y axis, 15 degrees each. The sphere and the capsule derive their ring counts
// from it too.
constexpr int kSegments = 24;
constexpr float kPi = 3.14159265358979f;

// highp in the vertex stage: llvmpipe really computes mediump at low precision, and the ground z-fights.
constexpr const char* kVertexShader = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldNormal;
void main() {
    worldNormal = transpose(inverse(mat3(model))) * normal;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";
// The normal is normalised again here because the inverse transpose changes its length under
// scaling and interpolation shortens it. Light runs from 0.55 on faces turned away to 1.0 on faces
// square to it; the flat ground gets about 0.55 + 0.45 * 0.84 = 0.93.
constexpr const char* kFragmentShader = R"(#version 330 core
precision mediump float;
in vec3 worldNormal;
uniform vec4 colour;
out vec4 fragment;
void main() {
    vec3 towardLight = normalize(vec3(0.35, 1.0, -0.55));
    float lit = 0.55 + 0.45 * max(dot(normalize(worldNormal), towardLight), 0.0);
    fragment = vec4(colour.rgb * lit, colour.a);
}
)";

// The interleaved layout of the vertex buffers. The constructor describes it to GL by offset, and
// the shader reads position at location 0 and normal at location 1, so a change here has to reach
// both.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Splits the quad along a-c into two triangles. The corners must follow the outline in order, or
// the triangles overlap and leave a gap.
void Quad(std::vector<Vertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    for (const glm::vec3& corner : {a, b, c, a, c, d})
        out.push_back({corner, normal});
}

// Builds six faces of six vertices, 36 in all. Corners are not shared between faces, so each face
// keeps its own flat normal.
std::vector<Vertex> BoxVertices() {
    std::vector<Vertex> out;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-0.5f, 0.5f}) {
            glm::vec3 normal{0.0f};
            // A side of -0.5 or 0.5 doubles to a unit normal; halving that normal below gives the
            // face's centre. The other two axes follow cyclically: for y (1), u runs along z and v
            // along x.
            normal[axis] = side * 2.0f;
            glm::vec3 u{0.0f};
            glm::vec3 v{0.0f};
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const glm::vec3 centre = normal * 0.5f;
            Quad(out, centre - u - v, centre + u - v, centre + u + v, centre - u + v, normal);
        }
    }
    return out;
}

/// A surface of revolution around y: `profile(t)` gives (radius, height, normal radius, normal height)
/// for t from 0 (bottom) to 1 (top).
template <class Profile>
std::vector<Vertex> Revolve(int rings, Profile profile) {
    // Yields rings * kSegments * 6 vertices. Neighbouring rings evaluate the profile at the same
    // t, so their edges meet.
    std::vector<Vertex> out;
    for (int ring = 0; ring < rings; ++ring) {
        const glm::vec4 low = profile(static_cast<float>(ring) / static_cast<float>(rings));
        const glm::vec4 high = profile(static_cast<float>(ring + 1) / static_cast<float>(rings));
        for (int segment = 0; segment < kSegments; ++segment) {
            const float a0 = 2.0f * kPi * static_cast<float>(segment) / kSegments;
            const float a1 = 2.0f * kPi * static_cast<float>(segment + 1) / kSegments;
            // Swings a profile point around y: the radius spreads over x and z by the angle while
            // the height stays. The normal turns the same way.
            const auto at = [](const glm::vec4& p, float angle) {
                return Vertex{{p.x * std::cos(angle), p.y, p.x * std::sin(angle)},
                              {p.z * std::cos(angle), p.w, p.z * std::sin(angle)}};
            };
            const Vertex corners[] = {at(low, a0), at(low, a1), at(high, a1), at(high, a0)};
            for (const int index : {0, 1, 2, 0, 2, 3})
                out.push_back(corners[index]);
        }
    }
    return out;
}

// One ring makes the side, with t - 0.5 as its height. The caps are separate triangle fans because
// they need vertical normals where the side has horizontal ones. Side and caps take 144 vertices
// each.
std::vector<Vertex> CylinderVertices() {
    std::vector<Vertex> out = Revolve(1, [](float t) { return glm::vec4(0.5f, t - 0.5f, 1.0f, 0.0f); });
    for (const float side : {-0.5f, 0.5f}) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const float a0 = 2.0f * kPi * static_cast<float>(segment) / kSegments;
            const float a1 = 2.0f * kPi * static_cast<float>(segment + 1) / kSegments;
            const glm::vec3 normal{0.0f, side * 2.0f, 0.0f};
            out.push_back({{0.0f, side, 0.0f}, normal});
            out.push_back({{0.5f * std::cos(a0), side, 0.5f * std::sin(a0)}, normal});
            out.push_back({{0.5f * std::cos(a1), side, 0.5f * std::sin(a1)}, normal});
        }
    }
    return out;
}

// Sweeps from the south pole to the north in 12 rings. At t = 0.75 the angle is 45 degrees, so
// radius and height are both about 0.354. The radius shrinks to nothing at the poles, where one
// triangle of each quad collapses.
std::vector<Vertex> SphereVertices() {
    return Revolve(kSegments / 2, [](float t) {
        const float polar = kPi * (t - 0.5f);
        return glm::vec4(0.5f * std::cos(polar), 0.5f * std::sin(polar), std::cos(polar), std::sin(polar));
    });
}

std::vector<Vertex> CapsuleVertices() {
    // Half the height is the straight side, a quarter each the rounded ends.
    return Revolve(kSegments, [](float t) {
        const float polar = kPi * (t - 0.5f);
        // The jump from -0.25 to 0.25 creates the straight side: the ring from t = 11/24 to 12/24
        // spans it, from a height of about -0.28 to 0.25. This needs an even ring count, so that
        // one ring starts exactly at t = 0.5. The ends become half spheres when the shape is
        // scaled twice as high as wide.
        const float straight = t < 0.5f ? -0.25f : 0.25f;
        return glm::vec4(0.5f * std::cos(polar), straight + 0.25f * std::sin(polar), std::cos(polar),
                         std::sin(polar));
    });
}

std::vector<Vertex> PlaneVertices() {
    std::vector<Vertex> out;
    Quad(out, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f},
         {0.0f, 1.0f, 0.0f});
    return out;
}

// Returns 0 on failure, a name GL never gives a shader, so the caller can test for it. The
// compiler's log is not kept.
GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool Contains(const std::string& lowered, std::string_view word) {
    return lowered.find(word) != std::string::npos;
}

}  // namespace

// Matches substrings, and the first match wins: a name holding both "capsule" and "sphere" is a
// capsule. The words are lower case, so the name is lowered first; the cast to unsigned char is
// needed because std::tolower is undefined for negative values.
MeshKind MeshKindOf(std::string_view meshName) {
    std::string lowered(meshName);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (Contains(lowered, "capsule"))
        return MeshKind::Capsule;
    if (Contains(lowered, "cylinder"))
        return MeshKind::Cylinder;
    if (Contains(lowered, "sphere"))
        return MeshKind::Sphere;
    if (Contains(lowered, "plane") || Contains(lowered, "quad"))
        return MeshKind::Plane;
    return MeshKind::Box;
}

ScenePainter::ScenePainter() {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex != 0 && fragment != 0) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE)
            mProgram = program;
        else
            glDeleteProgram(program);
    }
    // GL ignores a shader name of 0, so a failed stage needs no check. An attached shader is only
    // marked here and goes when its program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    // Leaves the mesh names at 0, which the destructor can still pass to GL, since deleting name 0
    // does nothing.
    if (!mProgram)
        return;
    mModelLocation = glGetUniformLocation(mProgram, "model");
    mViewProjectionLocation = glGetUniformLocation(mProgram, "viewProjection");
    mColourLocation = glGetUniformLocation(mProgram, "colour");

    // The order must match MeshKind, because Draw uses the enum's value as the index.
    const std::vector<Vertex> shapes[kMeshKindCount] = {BoxVertices(), CylinderVertices(), SphereVertices(),
                                                        CapsuleVertices(), PlaneVertices()};
    for (size_t kind = 0; kind < kMeshKindCount; ++kind) {
        Mesh& mesh = mMeshes[kind];
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.buffer);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shapes[kind].size() * sizeof(Vertex)),
                     shapes[kind].data(), GL_STATIC_DRAW);
        // The attribute calls record the currently bound buffer in the bound vertex array, so both
        // must be bound by now. Draw then needs to bind the vertex array alone.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        mesh.vertexCount = static_cast<int>(shapes[kind].size());
    }
    glBindVertexArray(0);
}

ScenePainter::~ScenePainter() {
    for (Mesh& mesh : mMeshes) {
        glDeleteBuffers(1, &mesh.buffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    if (mProgram)
        glDeleteProgram(mProgram);
}

// Expects Paint to have put mProgram in use, since uniforms are set on the current program.
// `model` carries the unit shape to its size and place in the world.
void ScenePainter::Draw(MeshKind kind, const glm::mat4& model, platform::Colour colour,
                        const glm::mat4& viewProjection) {
    const Mesh& mesh = mMeshes[static_cast<size_t>(kind)];
    glUniformMatrix4fv(mModelLocation, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix4fv(mViewProjectionLocation, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform4f(mColourLocation, colour.r, colour.g, colour.b, colour.a);
    glBindVertexArray(mesh.vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
    ++mDraws;
}

void ScenePainter::Paint(const platform::World& world, const ViewCamera& camera) {
    // Reset before the Ready check, so a painter without a program reports 0 draws and still shows
    // a cleared sky.
    mDraws = 0;
    glViewport(0, 0, camera.width, camera.height);
    glClearColor(kSky.r, kSky.g, kSky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!Ready())
        return;
    glEnable(GL_DEPTH_TEST);
    // At equal depth the later draw wins, so the drawing order matters for surfaces that coincide.
    glDepthFunc(GL_LEQUAL);
    // The view mirrors z, which turns every triangle's winding: both faces are drawn.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(mProgram);
    const glm::mat4 viewProjection = camera.ViewProjection();

    Draw(MeshKind::Plane, glm::scale(glm::mat4(1.0f), glm::vec3(kGroundSize, 1.0f, kGroundSize)), kGround,
         viewProjection);

    // The pads the player steps on: each trigger box as a slab on its floor.
    for (const auto* trigger : world.FindObjectsOfType<platform::BoxCollider>()) {
        if (!trigger->isTrigger || !trigger->IsActiveAndEnabled())
            continue;
        // A negative extent would turn the bottom computed below into the top.
        const glm::vec3 size = glm::abs(trigger->size);
        // Pads are centred on the ground, half their box below it: the slab lies on whichever is higher.
        const float bottom = std::max(trigger->center.y - size.y * 0.5f, 0.0f);
        // Worked in the object's local space: a box centred at y = 0 and 2 high has its bottom at
        // -1, which is raised to 0, so the slab spans 0 to 0.04.
        const glm::vec3 floor{trigger->center.x, bottom + kPadThickness * 0.5f, trigger->center.z};
        const glm::mat4 model =
            glm::scale(glm::translate(trigger->GetGameObject().GetTransform().LocalToWorldMatrix(), floor),
                       glm::vec3(size.x, kPadThickness, size.z));
        Draw(MeshKind::Box, model, kPad, viewProjection);
    }

    for (const auto* renderer : world.FindObjectsOfType<platform::Renderer>()) {
        if (!renderer->IsActiveAndEnabled())
            continue;
        const platform::GameObject& object = renderer->GetGameObject();
        const glm::vec3 size = renderer->localBounds.size;
        // Skips renderers without any extent. One non-zero axis is enough to be drawn, and the
        // negated comparison also rejects NaN sizes.
        if (!(std::abs(size.x) + std::abs(size.y) + std::abs(size.z) > 0.0f))
            continue;
        // The renderer's type gives the fallback shape; a mesh filter with a named mesh overrides
        // it.
        MeshKind kind =
            dynamic_cast<const platform::SkinnedMeshRenderer*>(renderer) ? MeshKind::Capsule : MeshKind::Box;
        if (const auto* filter = object.GetComponent<platform::MeshFilter>(); filter && !filter->mesh.empty())
            kind = MeshKindOf(filter->mesh);
        // The unit shape is scaled to the bounds, moved to their centre, and then placed by the
        // object's transform. Another order would scale the centre's offset as well.
        const glm::mat4 model = glm::scale(
            glm::translate(object.GetTransform().LocalToWorldMatrix(), renderer->localBounds.centre), size);
        // The first material colours the whole shape, and white stands in when there is none.
        // Blending is off, so alpha does not make it see-through.
        const platform::Colour colour = renderer->materials.empty() ? platform::Colour{1.0f, 1.0f, 1.0f, 1.0f}
                                                                    : renderer->materials[0].colour;
        Draw(kind, model, colour, viewProjection);
    }
    // Unbinding keeps later GL calls from changing the last mesh's vertex array.
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace frontend
