#pragma once

#include <functional>
#include <string>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Image;
class World;
}  // namespace platform

/// A full-screen white fade around a scene load: fade to white, load, fade back. The instance is a
/// persistent root, so it outlives the load it performs; its fades run on real time.
class SceneTransition : public platform::Component {
public:
    /// The template in the app's resources (spelled so).
    static constexpr const char* kTemplatePath = "CanvasSceneTransions";
    static constexpr const char* kInstanceName = "CanvasSceneTransition";

    /// The full-screen image that fades.
    platform::Ref<platform::Image> image;
    /// Seconds (real time) of each fade.
    float tweenDuration = 0.5f;

    /// A new transition from the template; none, with an error naming the template, when it is missing.
    static SceneTransition* create(platform::World& world);
    /// Loads `scene` after `delay` seconds of game time behind the fade. `beforeBuild` runs inside the
    /// swap, between the old scene's teardown and the new one's build. Without the template the scene is
    /// still loaded after the delay, without a fade.
    static void load(platform::World& world, std::string scene, float delay,
                     std::function<void()> beforeBuild = {});
    /// Loads the active scene again, as load does.
    static void reload(platform::World& world, float delay, std::function<void()> beforeBuild = {});
    /// Fades a white screen away.
    static void hide(platform::World& world);

    /// Runs the load on this instance.
    void loadClass(std::string scene, float delay, std::function<void()> beforeBuild = {});
    /// Fades to white, then runs `action`.
    void showClass(std::function<void()> action = {});
    /// Fades back, then runs `action` and removes the transition.
    void hideClass(std::function<void()> action = {});

    void OnCreate() override;

private:
    platform::Routine LoadCR(std::string scene, float delay, std::function<void()> beforeBuild);
    platform::Routine ShowCR(std::function<void()> action);
    platform::Routine HideCR(std::function<void()> action);
    /// The fade of `image` to `alpha` on real time; an inactive tween without an image.
    platform::Routine FadeCR(float alpha);
};
