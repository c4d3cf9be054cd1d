/*
 * Builds the fakes over one context and passes queue changes on to those that answer through it.
 */
#include "platform/services/fake_services.h"

namespace platform {

// `mInterfaces` holds references to the fakes, so it is declared, and therefore built, after them.
FakeServices::FakeServices(const ServiceContext& context)
    : mAds(context),
      mPublisher(context),
      mAttribution(context),
      mCrash(context),
      mReview(context),
      mInterfaces{mAds, mAds.Mediation(), mPublisher, mAttribution, mCrash, mReview} {}

std::unique_ptr<ServiceProvider> FakeServices::Make(const ServiceContext& context) {
    return std::make_unique<FakeServices>(context);
}

void FakeServices::SetQueue(MainThreadQueue* queue) {
    mAds.SetQueue(queue);
    mCrash.SetQueue(queue);
    mReview.SetQueue(queue);
}

}  // namespace platform
