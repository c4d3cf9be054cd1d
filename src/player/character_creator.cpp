#include "player/character_creator.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "configurable/configurable_extensions.h"
#include "extensions/component_extensions.h"
#include "platform/animation/animator.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/core/log.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/media/renderer.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

/// True when some component of `object` is of class `type` or derives from it.
bool HasComponentOf(const GameObject& object, const TypeInfo& type) {
    return std::any_of(
        object.Components().begin(), object.Components().end(),
        [&](const std::unique_ptr<Component>& component) { return component->GetType().IsA(type); });
}

/// The public fields `original` inherits from its registered bases, copied into `copy` of the same class.
/// The class's own fields are GetCopyOf's; a base's public settings (a layout's capacity and offset) are
/// authored on the creator as much as the class's own.
void CopyInheritedPublicFields(Component& copy, const Component& original) {
    const TypeInfo& type = original.GetType();
    if (&copy.GetType() != &type || !type.fromObject)
        return;
    void* destination = type.fromObject(&copy);
    void* source = type.fromObject(const_cast<Component*>(&original));
    for (const TypeInfo* level = &type; level->base && level->toBase; level = level->base) {
        destination = level->toBase(destination);
        source = level->toBase(source);
        for (const FieldInfo& field : level->base->fields) {
            if (field.isPublic)
                field.type->copy(field.address(destination, field), field.address(source, field));
        }
    }
}

}  // namespace

void CharacterCreator::OnCreate() {
    GameObject* player = FindOrMakePlayer();
    mPlayer = player;
    if (player) {
        // The camera keeps the player in view.
        if (VirtualCamera* camera = vCamPlayer.Get())
            camera->follow = &player->GetTransform();

        // Animation: the creator's controller, and never root motion (the walking moves the player).
        Animator* animator = player->GetComponent<Animator>();
        if (!animator)
            animator = ConfigurableExtensions::TarnAddComponent<Animator>(*player);
        if (!animatorController.empty())
            animator->controller = animatorController;
        animator->applyRootMotion = false;

        // Physics: upright and on the ground, whatever pushes it.
        if (!player->GetComponent<Rigidbody>()) {
            auto* body = player->AddComponent<Rigidbody>();
            body->SetFreezeRotation(true);
            body->constraints = kPlayerConstraints;
        }
        if (!player->GetComponent<Collider>())
            AddCapsule(*player);

        CopyComponentsTo(*player);
    }
    // The creator's work is done once; its own components were only templates for the player's.
    GetGameObject().SetActive(false);
}

GameObject* CharacterCreator::FindOrMakePlayer() {
    World* world = GetWorld();
    if (!world)
        return nullptr;
    if (GameObject* existing = world->FindWithTag(kPlayerTag))
        return existing;
    GameObject* made = ConfigurableExtensions::TarnInstantiate(*this, playerTemplate);
    if (!made) {
        world->GetLog().Error(
            fmt::format("[TARN] CharacterCreator on '{}': no object tagged \"{}\" and no "
                        "playerTemplate to make one; no player is assembled",
                        GetGameObject().Name(), kPlayerTag));
        return nullptr;
    }
    made->SetTag(kPlayerTag);
    made->SetName(kPlayerTag);
    return made;
}

void CharacterCreator::AddCapsule(GameObject& player) {
    float height = 0.0f;
    bool any = false;
    for (const Renderer* renderer : player.GetComponentsInChildren<Renderer>()) {
        const float top = renderer->WorldBounds().Max().y;
        height = any ? std::max(height, top) : top;
        any = true;
    }
    // A model that sits wholly below the ground has no height to stand in.
    height = std::max(height, 0.0f);
    auto* capsule = player.AddComponent<CapsuleCollider>();
    capsule->height = height;
    capsule->center = {0.0f, height * 0.5f, 0.0f};
}

void CharacterCreator::CopyComponentsTo(GameObject& player) {
    // The creator's list is walked by snapshot: adding to the player runs its creation hooks, which may
    // change anything.
    std::vector<Ref<Component>> originals;
    for (const std::unique_ptr<Component>& component : GetGameObject().Components()) {
        if (component.get() != this)
            originals.emplace_back(component.get());
    }
    for (const Ref<Component>& entry : originals) {
        const Component* original = entry.Get();
        if (!original || HasComponentOf(player, original->GetType()))
            continue;
        Component* copy = ComponentExtensions::AddComponent(player, *original);
        if (!copy) {
            GetWorld()->GetLog().Warning(
                fmt::format("[TARN] CharacterCreator on '{}': '{}' cannot be added to "
                            "the player; skipped",
                            GetGameObject().Name(), original->GetType().name));
            continue;
        }
        CopyInheritedPublicFields(*copy, *original);
    }
}
