/*
 * Builds one JSON object as text, piece by piece, for a service event. The fixed fields come
 * first, then the level and the parameters if present, and the closing brace last. Strings and
 * reals go through the JsonString and JsonReal helpers, while integers are formatted directly.
 */
#include "app/event_line.h"

#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "app/json_text.h"

namespace app {

namespace {

std::string ParamText(const platform::ParamValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, int64_t>) {
                return fmt::format("{}", held);
            } else if constexpr (std::is_same_v<Held, double>) {
                return JsonReal(held);
            } else if constexpr (std::is_same_v<Held, bool>) {
                return held ? "true" : "false";
            } else {
                // Whatever type is left lands here, so a new alternative in ParamValue must be
                // accepted by JsonString or get its own branch.
                return JsonString(held);
            }
        },
        value);
}

}  // namespace

std::string FormatEventLine(const platform::ServiceEvent& event, double time) {
    // Doubled braces are fmt's escape for a literal one; the object stays open until the end of
    // the function.
    std::string line =
        fmt::format("{{\"frame\": {}, \"time\": {}, \"service\": {}, \"name\": {}", event.frame,
                    JsonReal(time), JsonString(event.service), JsonString(event.name));
    if (event.level)
        line += fmt::format(", \"level\": {}", *event.level);
    if (!event.params.empty()) {
        line += ", \"params\": [";
        for (size_t i = 0; i < event.params.size(); ++i) {
            if (i > 0)
                line += ", ";
            // Each parameter is a two-element array, so order and repeated names survive: ("a", 1)
            // and ("b", true) give [["a", 1], ["b", true]].
            line +=
                fmt::format("[{}, {}]", JsonString(event.params[i].first), ParamText(event.params[i].second));
        }
        line += "]";
    }
    line += "}";
    return line;
}

}  // namespace app
