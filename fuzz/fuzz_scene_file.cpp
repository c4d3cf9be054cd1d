// A scene file: parsed, checked and staged dormant as `check` and `run` do, never crashing on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/game_types.h"
#include "platform/scenefile/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (app::RegisterGameTypes(), true);
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::SceneFileResult result = platform::ValidateSceneText(text, "fuzz.json");
    // A refusal always says why.
    if (!result.ok && result.problems.empty())
        __builtin_trap();
    return 0;
}
