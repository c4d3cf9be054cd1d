// A --remote-config file: loaded or refused with a reason, never crashing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::RemoteConfig config;
    std::string error;
    if (!config.LoadJson(text, error) && error.empty())
        __builtin_trap();
    return 0;
}
