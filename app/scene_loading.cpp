#include "app/scene_loading.h"

#include <memory>

#include "logistics/game_restart.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"

namespace app {

namespace {

std::vector<Problem> Convert(const std::vector<platform::SceneFileProblem>& found) {
    std::vector<Problem> problems;
    problems.reserve(found.size());
    for (const platform::SceneFileProblem& problem : found) {
        problems.push_back(Problem{problem.file, problem.jsonPath, problem.message});
    }
    return problems;
}

}  // namespace

std::vector<Problem> ValidateScene(const std::filesystem::path& path) {
    return ValidateScene(platform::SceneDocument::Read(path));
}

std::vector<Problem> ValidateScene(const platform::SceneDocument& scene) {
    return Convert(platform::ValidateSceneDocument(scene).problems);
}

bool LoadScene(platform::World& world, const std::string& name, const platform::SceneDocument& scene,
               const std::filesystem::path& shippedScenes, std::vector<Problem>& problems) {
    // The game may swap to any shipped scene by name, so all of them are known; the one asked for is
    // registered last and wins over a shipped scene of the same name.
    platform::RegisterSceneFolder(world.Scenes(), shippedScenes);
    // Shared with the builder, which stays registered after this call and may run again on a later swap.
    auto lastResult = std::make_shared<platform::SceneFileResult>();
    world.Scenes().Register(name, [scene, lastResult](platform::World& target) {
        *lastResult = platform::LoadSceneDocument(scene, target);
        return lastResult->ok;
    });
    // A launch that finds the take-off's marker was closed or killed between the erase and the reload: the
    // new game must not start on what the old scene wrote meanwhile.
    platform::Process* process = &world.GetProcess();
    const bool loaded = world.Scenes().Load(name, [process] { GameRestart::FinishPending(*process); });
    problems = Convert(lastResult->problems);
    return loaded;
}

}  // namespace app
