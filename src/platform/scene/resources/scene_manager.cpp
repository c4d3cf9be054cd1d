/*
 * Keeps scene builders by name and swaps the world's scene, either at once through Load or in a
 * later frame through LoadAsync and RunDeferred. One pending request is held at a time, and its
 * state is shared with the handle the caller polls.
 */
#include "platform/scene/resources/scene_manager.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace platform {

void SceneManager::Register(std::string name, SceneBuilder builder) {
    mScenes[std::move(name)] = std::move(builder);
}

bool SceneManager::Has(std::string_view name) const {
    return mScenes.find(name) != mScenes.end();
}

bool SceneManager::Load(std::string_view name, const std::function<void()>& beforeBuild) {
    auto found = mScenes.find(name);
    if (found == mScenes.end()) {
        mWorld.GetLog().Error(fmt::format("[ENGINE] no scene named '{}'", name));
        return false;
    }
    // Copied: the builder may register scenes itself.
    const SceneBuilder builder = found->second;
    mWorld.UnloadScene();
    if (beforeBuild)
        beforeBuild();
    // Set before the build, so the builder already sees the new name; it stays set when the
    // builder fails.
    mActive = std::string(name);
    return builder(mWorld);
}

// The name is not checked here: an unknown one shows up in the deferred Load, and the handle then
// turns done without success.
SceneLoad SceneManager::LoadAsync(std::string name, std::function<void()> beforeBuild) {
    SceneLoad load;
    load.mState = std::make_shared<SceneLoad::State>();
    if (mPending)
        mPending->state->done = true;  // superseded: never swaps, never hangs its poller
    mPending = Pending{std::move(name), mWorld.GetClock().FrameCount(), load.mState, std::move(beforeBuild)};
    return load;
}

void SceneManager::RunDeferred() {
    if (!mPending || mWorld.GetClock().FrameCount() <= mPending->requestFrame)
        return;
    // Taken out before loading, so a LoadAsync made by the builder or beforeBuild is kept as a new
    // request. It carries the current frame number and so waits for a later frame.
    Pending pending = std::move(*mPending);
    mPending.reset();
    pending.state->succeeded = Load(pending.name, pending.beforeBuild);
    pending.state->done = true;
}

}  // namespace platform
