/*
 * Turns scene text into live objects, or into a list of what is wrong with it, along one path. A
 * SceneDocument first holds either the parsed JSON or the single failure that stopped reading or
 * parsing, and checking and loading both pass it on to Build. Build stages the whole document and
 * commits it only when it was given a world, so a check and a load find problems through the same
 * code. The calls that take a path or text make a document and forward it, and a registered scene
 * does all of this when its callback runs.
 */
#include "platform/scenefile/scene_file.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/text_file.h"
#include "platform/json/json_text.h"
#include "platform/scene/world.h"
#include "platform/scenefile/detail/scene_staging.h"

namespace platform {

namespace {

// `ok` keeps its default of false and `roots` stays empty, so one problem is enough to make a
// complete failed result.
SceneFileResult Failed(const SceneFileProblem& problem) {
    SceneFileResult result;
    result.problems.push_back(problem);
    return result;
}

// Staging is handed the JSON but no file name, so its problems carry just a path and a message;
// the name is added here.
std::vector<SceneFileProblem> WithFile(std::string_view file, const std::vector<JsonProblem>& problems) {
    std::vector<SceneFileProblem> named;
    named.reserve(problems.size());
    for (const JsonProblem& problem : problems)
        named.push_back({std::string(file), problem.path, problem.message});
    return named;
}

// Check and build everything dormant; `world` receives the result only when nothing was wrong.
SceneFileResult Build(const Json& parsed, std::string_view fileName, const AssetRegistry* known,
                      World* world) {
    detail::SceneStaging staging(known);
    const bool staged = staging.Stage(parsed);
    SceneFileResult result;
    // Both lists are taken before the early return, so a refused file still reports its warnings.
    result.problems = WithFile(fileName, staging.Problems());
    result.warnings = WithFile(fileName, staging.Warnings());
    if (!staged)
        return result;
    result.ok = true;
    // A null `world` is what makes this a check: staging has already found every problem it can,
    // and `roots` stays empty.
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

struct SceneDocument::Parsed {
    Json json;
    // Set when the file could not be read or parsed; then `json` means nothing.
    std::optional<SceneFileProblem> failure;
};

SceneDocument SceneDocument::FromText(std::string_view text, std::string_view fileName) {
    SceneDocument document;
    document.mFileName = std::string(fileName);
    auto parsed = std::make_shared<Parsed>();
    JsonProblem problem;
    // A parse failure is stored rather than returned, so the caller gets a document either way and
    // hears of the problem when checking or loading it.
    if (!ParseJson(text, parsed->json, problem, kMaxSceneDepth))
        parsed->failure = SceneFileProblem{document.mFileName, problem.path, problem.message};
    document.mParsed = std::move(parsed);
    return document;
}

SceneDocument SceneDocument::Read(const std::filesystem::path& path) {
    std::string why;
    const std::optional<std::string> text = ReadTextFile(path, why);
    // The JSON path is left empty because the whole file is at fault, which FormatSceneFileProblem
    // prints as "file: message".
    if (!text) {
        SceneDocument document;
        document.mFileName = path.string();
        auto parsed = std::make_shared<Parsed>();
        parsed->failure = SceneFileProblem{document.mFileName, {}, why};
        document.mParsed = std::move(parsed);
        return document;
    }
    return FromText(*text, path.string());
}

SceneFileResult ValidateSceneDocument(const SceneDocument& document, const AssetRegistry* known) {
    if (document.mParsed->failure)
        return Failed(*document.mParsed->failure);
    return Build(document.mParsed->json, document.mFileName, known, nullptr);
}

SceneFileResult LoadSceneDocument(const SceneDocument& document, World& world) {
    if (document.mParsed->failure)
        return Failed(*document.mParsed->failure);
    // The world's own registry serves as `known`, so the file may name templates and assets that
    // earlier loads put there.
    return Build(document.mParsed->json, document.mFileName, &world.Assets(), &world);
}

SceneFileResult LoadSceneText(std::string_view text, std::string_view fileName, World& world) {
    return LoadSceneDocument(SceneDocument::FromText(text, fileName), world);
}

SceneFileResult LoadSceneFile(const std::filesystem::path& path, World& world) {
    return LoadSceneDocument(SceneDocument::Read(path), world);
}

SceneFileResult ValidateSceneText(std::string_view text, std::string_view fileName,
                                  const AssetRegistry* known) {
    return ValidateSceneDocument(SceneDocument::FromText(text, fileName), known);
}

SceneFileResult ValidateSceneFile(const std::filesystem::path& path, const AssetRegistry* known) {
    return ValidateSceneDocument(SceneDocument::Read(path), known);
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

std::vector<std::filesystem::path> SceneFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing: `error` is set,
    // the loop ends and the list holds what was found so far.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // The comparison is case-sensitive, so "yard.JSON" is left out, and so is a folder named
        // "yard.json".
        if (entry->path().extension() == ".json" && entry->is_regular_file(error))
            files.push_back(entry->path());
    }
    // Directory order differs between machines; scene names and library order must not.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> RegisterSceneFolder(SceneManager& scenes, const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::path& file : SceneFilesIn(folder)) {
        names.push_back(file.stem().string());
        // The name is passed by value, so the scene manager's copy and the returned one are
        // independent.
        RegisterSceneFile(scenes, names.back(), file);
    }
    return names;
}

}  // namespace platform
