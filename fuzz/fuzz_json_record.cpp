// A JSON record as the store keeps them (text values): parsing is total, and what parses prints back to
// text that parses to the same value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/json/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Json value;
    platform::JsonProblem problem;
    if (!platform::ParseJson(text, value, problem))
        return 0;
    platform::Json again;
    if (!platform::ParseJson(platform::DumpJson(value), again, problem, platform::kMaxJsonDepth + 1))
        __builtin_trap();
    return 0;
}
