/*
 * Covers a scene change with a white image. The static functions create an instance from a
 * template and hand the work to its routines; each routine awaits FadeCR between its steps, and
 * the loading and hiding ones destroy the instance at the end. If no instance can be made, a load
 * still goes ahead after its delay.
 */
#include "presentation/scene_transition.h"

#include <fmt/format.h>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

SceneTransition* SceneTransition::create(World& world) {
    const GameObject* fadeTemplate = world.Assets().FindTemplate(kTemplatePath);
    GameObject* instance = fadeTemplate ? world.Instantiate(*fadeTemplate) : nullptr;
    SceneTransition* transition = instance ? instance->GetComponent<SceneTransition>() : nullptr;
    if (!transition) {
        // An instance without the component is of no use, so it is removed rather than left in the
        // scene.
        if (instance)
            world.Destroy(instance);
        return nullptr;
    }
    instance->SetName(kInstanceName);
    return transition;
}

void SceneTransition::load(World& world, std::string scene, float delay, std::function<void()> beforeBuild) {
    if (SceneTransition* transition = create(world)) {
        transition->loadClass(std::move(scene), delay, std::move(beforeBuild));
        return;
    }
    // Without the fade the load still has to happen: a caller that erased the store relies on it.
    world.GetLog().Error(fmt::format("[TARN] Template '{}' is missing; '{}' loads after {} s without a fade",
                                     kTemplatePath, scene, delay));
    World* target = &world;
    // The closure holds its own copies of the name and callback, because it can run after this
    // function has returned.
    DelayedCall(world, delay,
                [target, scene, beforeBuild] { target->Scenes().LoadAsync(scene, beforeBuild); });
}

void SceneTransition::reload(World& world, float delay, std::function<void()> beforeBuild) {
    // The scene name is read now, so a change of active scene during the delay does not alter what
    // is loaded.
    load(world, world.Scenes().ActiveSceneName(), delay, std::move(beforeBuild));
}

void SceneTransition::hide(World& world) {
    if (SceneTransition* transition = create(world)) {
        transition->hideClass();
        return;
    }
    world.GetLog().Error(fmt::format("[TARN] Template '{}' is missing; nothing to fade", kTemplatePath));
}

void SceneTransition::OnCreate() {
    // LoadCR runs on this object and must still be there to fade back once the old scene has gone.
    if (World* world = GetWorld())
        world->DontDestroyOnLoad(&GetGameObject());
}

void SceneTransition::loadClass(std::string scene, float delay, std::function<void()> beforeBuild) {
    StartRoutine(LoadCR(std::move(scene), delay, std::move(beforeBuild)));
}

void SceneTransition::showClass(std::function<void()> action) {
    StartRoutine(ShowCR(std::move(action)));
}

void SceneTransition::hideClass(std::function<void()> action) {
    StartRoutine(HideCR(std::move(action)));
}

Routine SceneTransition::FadeCR(float alpha) {
    // Unscaled, so a paused game does not freeze the fade. Without an image it ends at once and
    // the steps after it still run.
    if (Image* fade = image.Get())
        co_await TweenAlpha(*fade, alpha, tweenDuration).SetUnscaled();
}

// Parameters are taken by value so that they live in the coroutine across its waits; references
// could dangle.
Routine SceneTransition::LoadCR(std::string scene, float delay, std::function<void()> beforeBuild) {
    if (Image* fade = image.Get())
        fade->colour = Colour{1.0f, 1.0f, 1.0f, 0.0f};
    // The image is clear during this wait. With a delay of 1 s and a 0.5 s fade, loading begins
    // after about 1.5 s, when the screen is fully white.
    co_await wait::Seconds{delay};
    co_await FadeCR(1.0f);

    World* world = GetWorld();
    if (!world)
        co_return;
    const SceneLoad load = world->Scenes().LoadAsync(scene, std::move(beforeBuild));
    while (!load.IsDone())
        co_await wait::NextFrame{};
    // Lets the frame in which loading ended finish before the screen begins to clear.
    co_await wait::EndOfFrame{};
    // A scene that cannot load must not leave the screen white for good.
    if (!load.Succeeded())
        GetLog().Error(fmt::format("[TARN] Scene '{}' could not be loaded; fading back", scene));

    co_await FadeCR(0.0f);
    if (World* after = GetWorld())
        after->Destroy(&GetGameObject());
}

Routine SceneTransition::ShowCR(std::function<void()> action) {
    if (Image* fade = image.Get())
        fade->colour = Colour{1.0f, 1.0f, 1.0f, 0.0f};
    co_await FadeCR(1.0f);
    if (action)
        action();
}

Routine SceneTransition::HideCR(std::function<void()> action) {
    // No starting colour is set here, unlike in the other routines: the fade begins from the alpha
    // the image already has.
    co_await FadeCR(0.0f);
    if (action)
        action();
    // Comes last, since it removes the object this routine runs on.
    if (World* world = GetWorld())
        world->Destroy(&GetGameObject());
}
