#include "app/check_command.h"

#include <fmt/format.h>

#include "app/environment.h"
#include "app/exit_code.h"
#include "app/json_text.h"
#include "app/scene_loading.h"
#include "app/script.h"
#include "platform/core/text_file.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace app {

std::vector<Problem> CheckFile(const std::filesystem::path& path, const std::filesystem::path& assetsFolder) {
    const std::string file = path.string();
    std::string error;
    const auto text = platform::ReadTextFile(path, error);
    if (!text)
        return {Problem{file, "", error}};
    // Only to tell a script from a scene, with the deepest limit of the two; each kind is then checked by
    // exactly the reader `run` uses for it, so check and run never disagree on a file.
    const JsonDocument document = ParseJson(*text, platform::kMaxSceneDepth);
    if (!document.value)
        return {Problem{file, "", document.error}};
    if (LooksLikeScript(*document.value))
        return LoadScriptFile(path).problems;
    return ValidateScene(path, assetsFolder);
}

std::vector<Problem> SceneWarnings(const std::filesystem::path& path,
                                   const std::filesystem::path& assetsFolder) {
    // The libraries as a run knows them, so that rules see what the scene's references name. A library
    // with problems has been reported by the check already.
    platform::MemoryStore store;
    platform::Process process(store, platform::FakeServices::Make);
    platform::World& world = process.GetWorld();
    if (!LoadTemplateLibraries(world, TemplatesFolder(assetsFolder)).empty())
        return {};
    // A script read as a scene has only problems (its "steps"), never a warning.
    std::vector<Problem> warnings;
    for (const platform::SceneFileProblem& warning :
         platform::ValidateSceneFile(path, &world.Assets()).warnings)
        warnings.push_back(Problem{warning.file, warning.jsonPath, warning.message});
    return warnings;
}

int RunCheck(const CheckOptions& options, ProgramContext& context) {
    size_t problemCount = 0;
    size_t badFiles = 0;
    for (const std::filesystem::path& path : options.files) {
        std::vector<Problem> problems = CheckFile(path, AssetsFolder(context.environment));
        const std::vector<Problem> warnings = SceneWarnings(path, AssetsFolder(context.environment));
        // Under --strict a warning is a problem like any other; otherwise it is shown and passes.
        if (options.strict)
            problems.insert(problems.end(), warnings.begin(), warnings.end());
        for (const Problem& problem : problems)
            context.out << problem.Format() << '\n';
        if (!options.strict) {
            for (const Problem& warning : warnings)
                context.out << Problem{warning.file, warning.jsonPath, "warning: " + warning.message}.Format()
                            << '\n';
        }
        if (problems.empty()) {
            context.out << path.string() << ": ok";
            if (!warnings.empty())
                context.out << fmt::format(" ({} warning{})", warnings.size(),
                                           warnings.size() == 1 ? "" : "s");
            context.out << '\n';
        }
        problemCount += problems.size();
        if (!problems.empty())
            ++badFiles;
    }
    if (problemCount == 0)
        return kExitOk;
    context.err << fmt::format("oilport: {} problem{} in {} of {} file{}\n", problemCount,
                               problemCount == 1 ? "" : "s", badFiles, options.files.size(),
                               options.files.size() == 1 ? "" : "s");
    return kExitBadData;
}

}  // namespace app
