/*
 * Strips the authoring components from a room after its layout has had a frame to run. The
 * coroutine collects them by type, destroys the components but not their game objects, and removes
 * its own component at the end.
 */
#include "construction/walls_creator.h"

#include <vector>

#include "construction/floor_data.h"
#include "construction/wall_data.h"
#include "construction/wall_group.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/layout.h"

void WallsCreator::OnFirstEnable() {
    StartRoutine(FreezeCR());
}

platform::Routine WallsCreator::FreezeCR() {
    // Destroying the layout components before they have run would leave the walls unplaced.
    co_await platform::wait::EndOfFrame{};
    platform::World* world = GetWorld();
    if (!world)
        co_return;
    // Collected first, destroyed after: destruction is deferred, but the walk must not see a half-changed
    // tree either way.
    std::vector<platform::Component*> authoring;
    const platform::GameObject& root = GetGameObject();
    for (FloorData* floor : root.GetComponentsInChildren<FloorData>(true))
        authoring.push_back(floor);
    // Unlike WallGroup::Init, this search does not stop at nested creators, so their walls are
    // collected too.
    for (WallData* wall : root.GetComponentsInChildren<WallData>(true))
        authoring.push_back(wall);
    for (WallGroup* group : root.GetComponentsInChildren<WallGroup>(true))
        authoring.push_back(group);
    for (platform::LayoutElement* element : root.GetComponentsInChildren<platform::LayoutElement>(true))
        authoring.push_back(element);
    for (platform::LayoutGroup* layout : root.GetComponentsInChildren<platform::LayoutGroup>(true))
        authoring.push_back(layout);
    for (platform::Component* component : authoring)
        world->Destroy(component);
    // Comes last because this coroutine was started on the component being destroyed.
    world->Destroy(this);
}
