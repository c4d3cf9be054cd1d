#include "platform/scenefile/scene_file.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/text_file.h"
#include "platform/json/json_text.h"
#include "platform/scene/world.h"
#include "platform/scenefile/detail/scene_staging.h"

namespace platform {

namespace {

// Larger than any authored scene by far; refusing early keeps a stray file from exhausting memory.

SceneFileResult Failed(std::string file, std::string jsonPath, std::string message) {
    SceneFileResult result;
    result.problems.push_back({std::move(file), std::move(jsonPath), std::move(message)});
    return result;
}

SceneFileResult WithFile(std::string_view file, const std::vector<JsonProblem>& problems) {
    SceneFileResult result;
    for (const JsonProblem& problem : problems)
        result.problems.push_back({std::string(file), problem.path, problem.message});
    result.ok = result.problems.empty();
    return result;
}

// Parse, then check and build everything dormant; `world` receives the result only when nothing was wrong.
SceneFileResult Run(std::string_view text, std::string_view fileName, const AssetRegistry* known,
                    World* world) {
    Json parsed;
    JsonProblem parseProblem;
    if (!ParseJson(text, parsed, parseProblem, kMaxSceneDepth))
        return WithFile(fileName, {parseProblem});
    detail::SceneStaging staging(known);
    if (!staging.Stage(parsed))
        return WithFile(fileName, staging.Problems());
    SceneFileResult result;
    result.ok = true;
    if (world)
        result.roots = staging.Commit(*world);
    return result;
}

}  // namespace

std::string FormatSceneFileProblem(const SceneFileProblem& problem) {
    if (problem.jsonPath.empty())
        return fmt::format("{}: {}", problem.file, problem.message);
    return fmt::format("{}: {}: {}", problem.file, problem.jsonPath, problem.message);
}

SceneFileResult LoadSceneText(std::string_view text, std::string_view fileName, World& world) {
    return Run(text, fileName, &world.Assets(), &world);
}

SceneFileResult LoadSceneFile(const std::filesystem::path& path, World& world) {
    std::string why;
    const std::optional<std::string> text = ReadTextFile(path, why);
    if (!text)
        return Failed(path.string(), {}, why);
    return LoadSceneText(*text, path.string(), world);
}

SceneFileResult ValidateSceneText(std::string_view text, std::string_view fileName,
                                  const AssetRegistry* known) {
    return Run(text, fileName, known, nullptr);
}

SceneFileResult ValidateSceneFile(const std::filesystem::path& path, const AssetRegistry* known) {
    std::string why;
    const std::optional<std::string> text = ReadTextFile(path, why);
    if (!text)
        return Failed(path.string(), {}, why);
    return ValidateSceneText(*text, path.string(), known);
}

void RegisterSceneFile(SceneManager& scenes, std::string name, std::filesystem::path path) {
    // The file is read when the scene loads, not now: scenes are registered at start, long before.
    scenes.Register(std::move(name), [path = std::move(path)](World& world) {
        const SceneFileResult result = LoadSceneFile(path, world);
        for (const SceneFileProblem& problem : result.problems) {
            world.GetLog().Error(fmt::format("[SCENE] {}", FormatSceneFileProblem(problem)));
        }
        return result.ok;
    });
}

std::vector<std::string> RegisterSceneFolder(SceneManager& scenes, const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == ".json" && entry->is_regular_file(error))
            files.push_back(entry->path());
    }
    // Directory order differs between machines; scene names must not.
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    for (const std::filesystem::path& file : files) {
        names.push_back(file.stem().string());
        RegisterSceneFile(scenes, names.back(), file);
    }
    return names;
}

}  // namespace platform
