#include "app/check_command.h"

#include <fmt/format.h>

#include "app/environment.h"
#include "app/exit_code.h"
#include "app/json_text.h"
#include "app/scene_loading.h"
#include "app/script.h"
#include "platform/core/text_file.h"
#include "platform/scenefile/scene_file.h"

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

int RunCheck(const CheckOptions& options, ProgramContext& context) {
    size_t problemCount = 0;
    size_t badFiles = 0;
    for (const std::filesystem::path& path : options.files) {
        const std::vector<Problem> problems = CheckFile(path, AssetsFolder(context.environment));
        for (const Problem& problem : problems)
            context.out << problem.Format() << '\n';
        if (problems.empty())
            context.out << path.string() << ": ok\n";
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
