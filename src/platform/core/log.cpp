#include "platform/core/log.h"

#include <utility>

namespace platform {

void Log::Write(LogLevel level, std::string text) {
    LogLine line{level, std::move(text)};
    const auto sink = mSink;
    if (mRetainLines) mLines.push_back(line);
    // The sink gets its own copy: a sink that writes again may reallocate mLines.
    if (sink) (*sink)(line);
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

void LogWriter::Info(std::string text) const {
    if (mLog)
        mLog->Info(std::move(text));
}

void LogWriter::Warning(std::string text) const {
    if (mLog)
        mLog->Warning(std::move(text));
}

void LogWriter::Error(std::string text) const {
    if (mLog)
        mLog->Error(std::move(text));
}

}  // namespace platform
