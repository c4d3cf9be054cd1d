/*
 * Builds the fakes from one shared context and hands the game references to those same objects, so
 * scripting a fake changes what the game sees.
 */
#include "platform/services/fake_services.h"

namespace platform {

// The interfaces bind to the fakes, so they are initialised after them.
FakeServices::FakeServices(const FakeServiceContext& context)
    : mAds(context),
      mPublisher(context),
      mAttribution(context),
      mCrash(context),
      mReview(context),
      mInterfaces{mAds, mAds.Mediation(), mPublisher, mAttribution, mCrash, mReview} {}

void FakeServices::SetQueue(MainThreadQueue* queue) {
    mAds.SetQueue(queue);
    mCrash.SetQueue(queue);
    mReview.SetQueue(queue);
}

}  // namespace platform
