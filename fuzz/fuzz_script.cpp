// A script file: every step either parses to something the player can apply or is reported.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/json_text.h"
#include "app/script.h"
#include "app/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::JsonDocument document = app::ParseJson(text);
    if (!document.value)
        return 0;
    const app::ScriptParse parse = app::ParseScript(*document.value, "fuzz.json");
    if (parse.Ok()) {
        // Due frames of every accepted step: the float-to-integer conversions a run makes.
        const app::ScriptPlayer player(parse.script, 60);
        (void)player.LastFrame();
    }
    return 0;
}
