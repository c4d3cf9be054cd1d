#include "platform/services/detail/answer_channel.h"

#include <algorithm>
#include <utility>

#include "platform/core/main_thread_queue.h"

namespace platform {

void AnswerChannel::Send(AnswerTiming timing, std::function<void()> answer) {
    if (!answer)
        return;
    if (timing.inside) {
        answer();
        return;
    }
    Post(std::max(timing.frames, 0), std::move(answer));
}

void AnswerChannel::Post(int framesLeft, std::function<void()> answer) {
    if (!mQueue)
        return;
    // A callback posted while the queue drains waits for the next drain, so each re-post is one frame.
    mQueue->Post([this, alive = std::weak_ptr<const bool>(mAlive), framesLeft, answer = std::move(answer)] {
        if (alive.expired())
            return;
        if (framesLeft > 0) {
            Post(framesLeft - 1, answer);
        } else {
            answer();
        }
    });
}

}  // namespace platform
