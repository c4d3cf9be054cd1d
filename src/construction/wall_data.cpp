/*
 * Resolves a wall's thickness and height from its own values, its group's and the creator's,
 * writes the thickness into the rectangle, then scales and shifts the mesh to match. The length
 * along the wall is read from the rectangle, not set here.
 */
#include "construction/wall_data.h"

#include <glm/vec3.hpp>

#include "construction/detail/rect_of.h"
#include "construction/wall_group.h"
#include "construction/walls_creator.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"

void WallData::Init(WallGroup* owner, WallType type) {
    const WallsCreator* creator = owner ? owner->Creator() : GetComponentInParent<WallsCreator>();
    const float creatorThickness = creator ? creator->thickness : WallsCreator::kDefaultThickness;
    const float creatorHeight = creator ? creator->height : WallsCreator::kDefaultHeight;
    const float groupThickness = owner ? owner->thickness : -1.0f;
    const float groupHeight = owner ? owner->height : -1.0f;
    // The inner call settles group against creator, the outer one puts the wall first: wall -1,
    // group 0.2, creator 0.1 gives 0.2.
    const float t = construction::detail::Inherit(
        thickness, construction::detail::Inherit(groupThickness, creatorThickness));
    const float h =
        construction::detail::Inherit(height, construction::detail::Inherit(groupHeight, creatorHeight));

    platform::RectTransform* rect = construction::detail::RectOf(*this, "Wall");
    if (!rect)
        return;
    if (type == WallType::VERTICAL)
        rect->sizeDelta.x = t;
    else
        rect->sizeDelta.y = t;

    platform::GameObject* mesh = wallMesh.Get();
    if (!mesh)
        return;
    mesh->GetTransform().SetLocalScale({rect->Width(), rect->Height(), h});
    // With h = 1 the offset is -0.5, so a unit mesh centred on its origin spans z from -1 to 0.
    const glm::vec3 placed{0.0f, 0.0f, -h / 2.0f};
    if (auto* meshRect = mesh->GetComponent<platform::RectTransform>())
        meshRect->anchoredPosition3D = placed;
    else
        mesh->GetTransform().SetLocalPosition(placed);
}
