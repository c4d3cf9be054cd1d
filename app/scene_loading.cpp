#include "app/scene_loading.h"

#include <memory>

#include "app/json_text.h"
#include "logistics/game_restart.h"
#include "platform/core/text_file.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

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

// Objects in a library would come to life in whatever scene happened to load first, and never again.
std::optional<Problem> ObjectsInLibrary(const std::filesystem::path& file) {
    std::string why;
    const auto text = platform::ReadTextFile(file, why);
    if (!text)
        return Problem{file.string(), "", why};
    const JsonDocument document = ParseJson(*text, platform::kMaxSceneDepth);
    if (document.value && document.value->is_object() && document.value->contains("objects")) {
        return Problem{file.string(), "/objects",
                       "a template library holds only assets and templates; scene objects belong in a scene "
                       "file"};
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path TemplatesFolder(const std::filesystem::path& assetsFolder) {
    return assetsFolder / "templates";
}

std::filesystem::path ScenesFolder(const std::filesystem::path& assetsFolder) {
    return assetsFolder / "scenes";
}

std::vector<Problem> LoadTemplateLibraries(platform::World& world, const std::filesystem::path& folder) {
    std::vector<Problem> problems;
    for (const std::filesystem::path& file : platform::SceneFilesIn(folder)) {
        if (auto problem = ObjectsInLibrary(file)) {
            problems.push_back(std::move(*problem));
            continue;
        }
        const std::vector<Problem> found = Convert(platform::LoadSceneFile(file, world).problems);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

std::vector<Problem> ValidateScene(const std::filesystem::path& path,
                                   const std::filesystem::path& assetsFolder) {
    return ValidateScene(platform::SceneDocument::Read(path), assetsFolder);
}

std::vector<Problem> ValidateScene(const platform::SceneDocument& scene,
                                   const std::filesystem::path& assetsFolder) {
    // A world of its own holds the libraries, so that checking never touches the game's.
    platform::MemoryStore store;
    platform::Process process(store, platform::FakeServices::Make);
    platform::World& world = process.GetWorld();
    if (std::vector<Problem> problems = LoadTemplateLibraries(world, TemplatesFolder(assetsFolder));
        !problems.empty()) {
        return problems;
    }
    return Convert(platform::ValidateSceneDocument(scene, &world.Assets()).problems);
}

bool LoadScene(platform::World& world, const std::string& name, const platform::SceneDocument& scene,
               const std::filesystem::path& assetsFolder, std::vector<Problem>& problems) {
    // Loaded once, before any scene: the registry keeps them through every later scene swap and reload.
    problems = LoadTemplateLibraries(world, TemplatesFolder(assetsFolder));
    if (!problems.empty())
        return false;
    // The game may swap to any shipped scene by name, so all of them are known; the one asked for is
    // registered last and wins over a shipped scene of the same name.
    platform::RegisterSceneFolder(world.Scenes(), ScenesFolder(assetsFolder));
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
