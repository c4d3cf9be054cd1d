#include "platform/services/service_event.h"

#include "platform/core/clock.h"

namespace platform {

void ServiceEventLog::Record(ServiceEvent event) {
    if (!mRetainEvents) {
        RecordInPlace(event);
        return;
    }
    Stamp(event);
    mEvents.push_back(std::move(event));
    if (mSink)
        mSink(mEvents.back());
}

void ServiceEventLog::RecordInPlace(ServiceEvent& event) {
    Stamp(event);
    if (mRetainEvents)
        mEvents.push_back(event);
    if (mSink)
        mSink(event);
}

void ServiceEventLog::Stamp(ServiceEvent& event) const {
    // Frames count from 1 once the game runs, so 0 can only mean the caller left the stamp to us.
    if (event.frame == 0 && mClock) {
        event.frame = mClock->FrameCount();
        event.time = mClock->UnscaledTime();
    }
}

}  // namespace platform
