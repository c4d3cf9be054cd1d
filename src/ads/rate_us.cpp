/*
 * Runs the store's review prompt as a routine over several frames and records its completion in
 * the preferences. OnCreate puts the component in the process's statics, where the static
 * TriggerRateUs finds it. RateFlow waits for two operations in turn, the request and then the
 * launch, and stores the key after the second.
 */
#include "ads/rate_us.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/scene/process.h"
#include "platform/services/outside_services.h"
#include "platform/services/review_prompt.h"

using namespace platform;

namespace {

/// The registered prompt of a process.
struct RateUsStatics {
    Ref<RateUs> instance;
};

}  // namespace

bool RateUs::UserRated(Process& process) {
    // Only the key's presence counts, not its value.
    return process.Prefs().HasKey(kUserRatedKey);
}

bool RateUs::TriggerRateUs(Process& process, std::function<void()> callback) {
    RateUs* rate = process.Statics<RateUsStatics>().instance.Get();
    if (!rate || rate->IsDestroyPending() || !rate->GetGameObject().ActiveInHierarchy())
        return false;
    // While a flow runs, the callback of a further call is dropped; the one that started the flow
    // is kept.
    if (!rate->mFlow.IsRunning())
        rate->mFlow = rate->StartRoutine(rate->RateFlow(std::move(callback)));
    return true;
}

void RateUs::OnCreate() {
    if (Process* process = GetProcess())
        process->Statics<RateUsStatics>().instance = this;
}

void RateUs::OnDestroy() {
    Process* process = GetProcess();
    if (!process)
        return;
    Ref<RateUs>& instance = process->Statics<RateUsStatics>().instance;
    // Another RateUs may have registered since, and its entry must stay.
    if (instance.Get() == this)
        instance = nullptr;
}

Routine RateUs::RateFlow(std::function<void()> callback) {
    co_await wait::NextFrame{};
    Process* process = GetProcess();
    if (!process || UserRated(*process))
        co_return;

    GetLog().Info("[REVIEW] Initiating play review");
    ReviewPrompt& review = process->Services().review;
    const std::shared_ptr<const ReviewRequestOperation> request = review.RequestReviewFlow();
    while (request && !request->IsDone())
        co_await wait::NextFrame{};

    GetLog().Info("[REVIEW] Review dialog ready");
    if (!request || request->Error() != ReviewError::None) {
        GetLog().Info(
            fmt::format("[REVIEW] Review Error: {}", request ? request->ErrorName() : "no request"));
        // Leaves the key unset and the callback uncalled, so a later trigger tries again.
        co_return;
    }

    const std::shared_ptr<const ReviewLaunchOperation> launch = review.LaunchReviewFlow(request->Result());
    while (launch && !launch->IsDone())
        co_await wait::NextFrame{};

    process = GetProcess();
    if (!process)
        co_return;
    // The launch result is only logged: a launch that ended with an error also counts as rated.
    GetLog().Info(fmt::format("[REVIEW] Review submitted: {}", launch ? launch->ToString() : "no launch"));
    // Stored before the callback, so whoever is called already sees the user as rated.
    process->Prefs().SetInt(kUserRatedKey, 1);
    if (callback)
        callback();
}
