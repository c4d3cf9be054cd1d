/*
 * Ends a used-up oil deposit and plays the marker of a new one. Finishing takes the hole out of
 * its area's children, has the area rewrite the stored field, and then destroys the object.
 */
#include "oilfield/petrol_hole.h"

#include "oilfield/petrol_holes_area.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

constexpr double kPopSeconds = 0.4;
constexpr double kShownSeconds = 0.3;

}  // namespace

PetrolHolesArea* PetrolHole::Area() {
    if (!ownerArea)
        ownerArea = GetComponentInParent<PetrolHolesArea>();
    return ownerArea.Get();
}

void PetrolHole::Finish() {
    if (mFinished || GetGameObject().IsDestroyPending())
        return;
    mFinished = true;
    // Fetched before the parent is cleared, because the first lookup climbs the parents.
    PetrolHolesArea* area = Area();
    // Save records the area's current children, so the hole must be detached first or it would be
    // stored again and return after a restart.
    GetTransform().SetParent(nullptr, true);
    if (area)
        area->Save();
    if (World* world = GetWorld())
        world->Destroy(&GetGameObject());
}

void PetrolHole::Indicate() {
    Transform* marker = indicator.Get();
    if (!marker)
        return;
    marker->GetGameObject().SetActive(true);
    marker->SetLocalScale(glm::vec3(0.0f));
    const Ref<Transform> shown = marker;
    // Grows for 0.4 s, holds for 0.3 s and shrinks for 0.4 s; after about 1.1 s the marker is
    // destroyed.
    TweenScale(*marker, 1.0f, kPopSeconds).SetEase(Ease::OutBack).OnComplete([shown] {
        Transform* again = shown.Get();
        if (!again)
            return;
        TweenScale(*again, 0.0f, kPopSeconds)
            .SetDelay(kShownSeconds)
            .SetEase(Ease::OutBack)
            .OnComplete([shown] {
                if (Transform* gone = shown.Get())
                    if (World* world = gone->GetGameObject().GetWorld())
                        world->Destroy(&gone->GetGameObject());
            });
    });
}
