#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The items of `names` (anything whose elements convert to std::string_view) with `separator` between
/// each two, for messages: "a, b, c".
template <class Range>
std::string Join(const Range& names, std::string_view separator = ", ") {
    std::string joined;
    bool first = true;
    for (const auto& name : names) {
        if (!first)
            joined += separator;
        joined += std::string_view(name);
        first = false;
    }
    return joined;
}

}  // namespace platform
