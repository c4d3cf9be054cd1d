#include "platform/core/log.h"

#include <utility>

namespace platform {

void Log::Write(LogLevel level, std::string text) {
    LogLine line{level, std::move(text)};
    const auto sink = mSink;
    if (mRetainLines) {
        if (!sink) {
            mLines.push_back(std::move(line));
            return;
        }
        mLines.push_back(line);
    }
    // The sink gets its own copy: a sink that writes again may reallocate mLines.
    if (sink)
        (*sink)(line);
}

void Log::WriteText(LogLevel level, std::string_view text) {
    // A sink that writes again while it holds the reused line gets a line of its own.
    if (mRetainLines || mScratchBusy) {
        Write(level, std::string(text));
        return;
    }
    const auto sink = mSink;
    if (!sink)
        return;
    mScratch.level = level;
    mScratch.text.assign(text);
    mScratchBusy = true;
    (*sink)(mScratch);
    mScratchBusy = false;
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
