#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class World;

/// Builds a scene's objects into the world; false (with its errors logged) when it cannot.
using SceneBuilder = std::function<bool(World&)>;

/// A scene load in progress; done only after the swap, and then for good.
class SceneLoad {
public:
    bool IsDone() const { return mState && mState->done; }
    bool Succeeded() const { return mState && mState->succeeded; }

private:
    friend class SceneManager;
    struct State {
        bool done = false;
        bool succeeded = false;
    };
    std::shared_ptr<State> mState;
};

/// Scenes by name. Loading one destroys every object that is not kept alive across loads (disabled and
/// destroy hooks run), then builds the new one; process-wide state and persistent roots stay.
class SceneManager {
public:
    explicit SceneManager(World& world) : mWorld(world) {}

    void Register(std::string name, SceneBuilder builder);
    bool Has(std::string_view name) const;
    /// Swaps now. False, with the current scene already gone, when the builder fails; false and nothing
    /// changed when no scene has that name. `beforeBuild`, when given, runs between the old scene's
    /// teardown and the new one's build, so nothing of the old scene acts after it.
    bool Load(std::string_view name, const std::function<void()>& beforeBuild = {});
    /// Swaps in the deferred phase of the next frame (`beforeBuild` as for Load, in that frame's store
    /// batch); the handle turns done after the swap. A second request before the swap replaces the first,
    /// whose `beforeBuild` then never runs.
    SceneLoad LoadAsync(std::string name, std::function<void()> beforeBuild = {});
    const std::string& ActiveSceneName() const { return mActive; }

    /// The deferred phase: performs a load requested in an earlier frame.
    void RunDeferred();

private:
    struct Pending {
        std::string name;
        uint64_t requestFrame;
        std::shared_ptr<SceneLoad::State> state;
        std::function<void()> beforeBuild;
    };

    World& mWorld;
    std::map<std::string, SceneBuilder, std::less<>> mScenes;
    std::optional<Pending> mPending;
    std::string mActive;
};

}  // namespace platform
