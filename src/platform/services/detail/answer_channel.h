#pragma once

#include <functional>
#include <memory>

#include "platform/services/answer_timing.h"

namespace platform {

class MainThreadQueue;

/// How a service fake hands answers back to the game: through the main-thread queue, counting frames by
/// re-posting itself once per drain. Answers still queued when the channel dies or is detached never run.
class AnswerChannel {
public:
    /// `queue` (not owned) must outlive the channel or be detached first; null drops every queued answer.
    explicit AnswerChannel(MainThreadQueue* queue) : mQueue(queue) {}
    AnswerChannel(const AnswerChannel&) = delete;
    AnswerChannel& operator=(const AnswerChannel&) = delete;

    /// Points later answers at another queue; null drops them (the world is gone).
    void SetQueue(MainThreadQueue* queue) { mQueue = queue; }
    /// Runs `answer` when `timing` says. Main thread only.
    void Send(AnswerTiming timing, std::function<void()> answer);

private:
    void Post(int framesLeft, std::function<void()> answer);

    MainThreadQueue* mQueue;
    // Queued answers hold a weak copy: once the channel is gone they find it expired and do nothing.
    std::shared_ptr<const bool> mAlive = std::make_shared<const bool>(true);
};

}  // namespace platform
