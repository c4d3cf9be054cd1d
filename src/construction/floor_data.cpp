/*
 * Fits a floor slab to the rectangle of the given walls creator, or of the nearest one above when
 * none is given; without either it changes nothing.
 */
#include "construction/floor_data.h"

#include <glm/vec3.hpp>

#include "construction/detail/rect_of.h"
#include "construction/walls_creator.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"

void FloorData::Init(WallsCreator* owner) {
    WallsCreator* creator = owner ? owner : GetComponentInParent<WallsCreator>();
    if (!creator)
        return;
    const platform::RectTransform* room = construction::detail::RectOf(*creator, "Walls creator");
    if (!room)
        return;
    GetTransform().SetLocalScale({room->Width(), room->Height(), thickness});
    // With the defaults z is 0.005 - 0.01 = -0.005.
    const glm::vec3 placed{0.0f, 0.0f, thickness / 2.0f - yOffset};
    // An object with a rectangle is placed through its anchored position.
    if (auto* rect = GetComponent<platform::RectTransform>())
        rect->anchoredPosition3D = placed;
    else
        GetTransform().SetLocalPosition(placed);
}
