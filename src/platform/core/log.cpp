#include "platform/core/log.h"

#include <utility>

namespace platform {

void Log::Write(LogLevel level, std::string text) {
    mLines.push_back(LogLine{level, std::move(text)});
    const auto sink = mSink;
    if (sink) {
        // A sink that writes again would reallocate mLines under a reference to its back.
        const LogLine copy = mLines.back();
        (*sink)(copy);
    }
}

void Log::Info(std::string text) {
    Write(LogLevel::Normal, std::move(text));
}

void Log::Warning(std::string text) {
    Write(LogLevel::Warning, std::move(text));
}

void Log::Error(std::string text) {
    Write(LogLevel::Error, std::move(text));
}

void Log::Clear() {
    mLines.clear();
}

void Log::SetSink(std::function<void(const LogLine&)> sink) {
    if (sink) {
        mSink = std::make_shared<const std::function<void(const LogLine&)>>(std::move(sink));
    } else {
        mSink.reset();
    }
}

}  // namespace platform
