#pragma once

#include <iterator>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace platform {

/// Formats a line on the stack and writes it as caller-kept text (Log::WriteText), for lines written again
/// and again during play: while lines stream out they make no heap block. The text is what fmt::format
/// gives.
template <class... Args>
void WriteFormatted(const LogWriter& log, LogLevel level, fmt::format_string<Args...> format,
                    Args&&... args) {
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
    log.WriteText(level, std::string_view(line.data(), line.size()));
}

}  // namespace platform
