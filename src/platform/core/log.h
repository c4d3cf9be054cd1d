#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// How loud a log line is.
enum class LogLevel { Normal, Warning, Error };

/// One written line; the text carries the bracketed subsystem tags ("[TARN][ADS] ...") as written.
struct LogLine {
    LogLevel level = LogLevel::Normal;
    std::string text;
};

/// The game's log: keeps every line in write order and forwards each to an optional sink. Single-threaded:
/// write from the main thread (post to the main-thread queue from elsewhere).
class Log {
public:
    /// Records a line exactly as given, then hands it to the sink.
    void Write(LogLevel level, std::string text);
    /// Write at LogLevel::Normal.
    void Info(std::string text);
    /// Write at LogLevel::Warning.
    void Warning(std::string text);
    /// Write at LogLevel::Error.
    void Error(std::string text);
    /// The same for fixed texts (literals): written as WriteText writes, so a fixed line written again and
    /// again makes no heap block while lines stream out.
    void Info(const char* text) { WriteText(LogLevel::Normal, text); }
    void Warning(const char* text) { WriteText(LogLevel::Warning, text); }
    void Error(const char* text) { WriteText(LogLevel::Error, text); }
    /// Write, from text the caller keeps (a formatting buffer on its stack). While lines are not retained
    /// the sink gets it in a line the log reuses, so a line written again and again makes no heap block.
    void WriteText(LogLevel level, std::string_view text);

    /// Every line written since the last Clear, oldest first. Invalidated by the next write.
    const std::vector<LogLine>& Lines() const { return mLines; }
    /// Forgets the recorded lines; the sink keeps what it already got.
    void Clear();

    /// Whether lines are kept for Lines() (on by default, as tests read them). Long headless runs that
    /// stream lines to a sink turn it off so memory stays flat.
    void SetRetainLines(bool retain) { mRetainLines = retain; }

    /// Where each line goes as it is written (a file, stderr); empty to stop. From inside, the sink may
    /// write, clear or even replace itself; the line it gets is its own copy.
    void SetSink(std::function<void(const LogLine&)> sink);

private:
    std::vector<LogLine> mLines;
    bool mRetainLines = true;
    // The line WriteText hands the sink when nothing is retained; free while no such call runs.
    LogLine mScratch;
    bool mScratchBusy = false;
    // Shared so a sink replaced from inside its own call lives until that call returns.
    std::shared_ptr<const std::function<void(const LogLine&)>> mSink;
};

/// A log that may be absent, for one line at a time: lines go to the log when there is one and are
/// dropped otherwise. What a component's GetLog() hands out, so call sites need no check of their own.
class LogWriter {
public:
    explicit LogWriter(Log* log) : mLog(log) {}
    void Info(std::string text) const;
    void Warning(std::string text) const;
    void Error(std::string text) const;
    /// Caller-kept text, as the log writes it.
    void WriteText(LogLevel level, std::string_view text) const {
        if (mLog)
            mLog->WriteText(level, text);
    }
    /// Fixed texts (literals), as the log writes them.
    void Info(const char* text) const {
        if (mLog)
            mLog->Info(text);
    }
    void Warning(const char* text) const {
        if (mLog)
            mLog->Warning(text);
    }
    void Error(const char* text) const {
        if (mLog)
            mLog->Error(text);
    }
    /// The log itself, or null.
    Log* Get() const { return mLog; }

private:
    Log* mLog;
};

}  // namespace platform
