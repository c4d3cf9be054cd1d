#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/core/handle.h"

namespace platform {
class GameObject;
class VirtualCamera;
}  // namespace platform

/// Assembles the scene's player at start-up: finds the object tagged "Player" or makes one from the template,
/// gives it what a walking character needs (camera follow, animator, body, capsule) and the components
/// authored on the creator's own object, then switches itself off.
class CharacterCreator : public platform::Component {
public:
    /// The tag and name the player's object carries.
    static constexpr const char* kPlayerTag = "Player";
    /// Constraints of a body the creator adds: position Y and every rotation axis frozen.
    static constexpr int kPlayerConstraints = 116;

    /// Template of the player's object, used when the scene has no object tagged "Player".
    platform::Ref<platform::GameObject> playerTemplate;
    /// The virtual camera that follows the player.
    platform::Ref<platform::VirtualCamera> vCamPlayer;
    /// Name of the animation controller the player's animator plays; empty keeps the animator's own.
    std::string animatorController;

    /// The player's object as assembled; none before creation or when there was nothing to assemble.
    platform::GameObject* PlayerObject() const { return mPlayer.Get(); }

    /// Assembles the player and deactivates the creator's object.
    void OnCreate() override;

private:
    /// The object tagged "Player", or a new one from the template (none, with an error line, without one).
    platform::GameObject* FindOrMakePlayer();
    /// Adds a capsule as tall as the highest renderer top under the player, standing on its origin.
    static void AddCapsule(platform::GameObject& player);
    /// Gives the player a copy of each component of the creator's own object whose class it lacks.
    void CopyComponentsTo(platform::GameObject& player);

    platform::Ref<platform::GameObject> mPlayer;
};
