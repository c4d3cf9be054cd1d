#pragma once

#include "platform/services/ad_mediation.h"
#include "platform/services/ad_wrapper.h"
#include "platform/services/attribution.h"
#include "platform/services/crash_reporting.h"
#include "platform/services/publisher_analytics.h"
#include "platform/services/review_prompt.h"

namespace platform {

/// The outside services of one process, as the game talks to them (`Process::Services()`). They live as
/// long as the process; game code must not keep references past it.
struct OutsideServices {
    AdWrapper& ads;
    AdMediation& mediation;
    PublisherAnalytics& publisher;
    Attribution& attribution;
    CrashReporting& crash;
    ReviewPrompt& review;
};

}  // namespace platform
