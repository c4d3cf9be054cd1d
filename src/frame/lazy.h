#pragma once

#include "platform/core/handle.h"

namespace platform {
class Component;
class Process;
class Transform;
}  // namespace platform

class GameManager;
class MainHud;
class Player;
class PlayerOil;
class TarnAudioSource;

/// The scene-wide singletons, filled in by the objects themselves when they are created and read everywhere.
/// Entries are handles: once an object is destroyed (a scene reload included) its entry reads none, so no
/// hook of a new scene ever reaches into the old one. The registry owns nothing.
struct Lazy {
    platform::Ref<GameManager> gameManager;
    platform::Ref<MainHud> mainHud;
    /// The walking character, also when it is a PlayerOil.
    platform::Ref<Player> player;
    platform::Ref<PlayerOil> playerOil;
    /// Transform of the scene's main camera, registered by the game manager.
    platform::Ref<platform::Transform> mainCameraTransform;
    /// The shared source for one-shot effects, registered by the game manager.
    platform::Ref<TarnAudioSource> tarnAudioSource;

    /// The registry of `process`.
    static Lazy& Of(platform::Process& process);
    /// The registry of the process `from` runs in. Without one (see Component::GetProcess), an empty
    /// registry that forgets whatever is written to it.
    static Lazy& Of(const platform::Component& from);
};
