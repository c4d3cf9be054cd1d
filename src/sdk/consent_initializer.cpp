/*
 * Decides at SDK start whether the player sees a consent popup, and ends the module in Finish
 * whichever way that goes. InitStep reads the stored answer, show count and date; if none of them
 * rules the popup out, Show records the showing, creates the popup and starts a coroutine that
 * opens it after a delay. The game's time scale is zero from that opening until an answer comes.
 * The popup's two callbacks store the answer, restore the time scale and finish the module.
 */
#include "sdk/consent_initializer.h"

#include <fmt/format.h>

#include "platform/core/date_time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "sdk/pre_permission_popup.h"
#include "sdk/tarn_app_configuration.h"
#include "sdk/tarn_core.h"

using platform::Process;

int ConsentInitializer::ReadShowCount() {
    const int count = GetProcess()->Prefs().GetInt(PrePopupShowCountKey, 0);
    if (count >= 0)
        return count;
    // Read as it stands, a negative count would allow more than two showings.
    GetLog().Warning(fmt::format("[TARN][CONSENT] Stored {} is {}, below 0; it is read as 0.",
                                 PrePopupShowCountKey, count));
    return 0;
}

void ConsentInitializer::InitStep() {
    Process* process = GetProcess();
    if (!process) {
        Finish();
        return;
    }
    if (PrePermissionPopup* earlier = mPrePermissionPopup.Get())
        GetWorld()->Destroy(&earlier->GetGameObject());

    const int accepted = process->Prefs().GetInt(PrePopupAcceptKey, 0);
    const int count = ReadShowCount();
    GetLog().Info(fmt::format("[TARN][CONSENT] Checking consent. isPrePopupAccepted: {}", accepted));

    // Without a configuration the popup counts as switched off.
    const TarnAppConfiguration* configuration = TarnCore::Configuration(*process);
    const bool switchedOn = configuration && configuration->ShowPrePermissionPopup();
    // A stored yes ends the question for good. A no is stored as 0, the same as the default for a
    // missing key, so a player who declined can be asked again within the count and day limits
    // below.
    if (accepted != 0 || !switchedOn) {
        Finish();
        return;
    }
    GetLog().Info(
        fmt::format("[TARN][CONSENT] Checking show count. count: {}, max: {}", count, PrePopupMaxCount));
    // Counts 0 and 1 go on and are stored as 1 and 2 by Show; a stored 2 stops here.
    if (count >= PrePopupMaxCount) {
        Finish();
        return;
    }
    const std::string stored = process->Prefs().GetString(PrePopupShowDateKey, "");
    if (!stored.empty()) {
        if (const auto shown = platform::ParseDateTime(stored)) {
            // Only the day of the month is compared: a month later on the same day counts as the same day.
            const double now = GetWorld()->GetClock().WallNow();
            if (platform::DayOfMonth(*shown) == platform::DayOfMonth(now)) {
                Finish();
                return;
            }
        } else {
            // An unreadable date does not block the popup: control falls through to Show, which
            // overwrites it with the current time.
            GetLog().Warning("[TARN][CONSENT] Saved date for the pre permission popup is corrupted.");
        }
    }
    Show(count);
}

void ConsentInitializer::Show(int count) {
    const PrePermissionPopup* popupTemplate = mPrePopupTemplate.Get();
    if (!popupTemplate) {
        // Pausing for a popup that cannot open would leave the game frozen and the module pending for good.
        GetLog().Error(
            "[TARN][CONSENT] No pre-permission popup template is set; finishing without the popup.");
        Finish();
        return;
    }
    platform::World& world = *GetWorld();
    Process& process = *GetProcess();
    // Date and count are written before the popup opens, so a showing counts even if the popup
    // goes away unanswered.
    process.Prefs().SetString(PrePopupShowDateKey, platform::FormatDateTime(world.GetClock().WallNow()));
    process.Prefs().SetInt(PrePopupShowCountKey, count + 1);
    // Under the module's own object, which lives under the persistent core: no scene load takes it.
    mPrePermissionPopup = world.Instantiate(*popupTemplate, &GetTransform());
    StartRoutine(OpenAfterDelayCR());
}

platform::Routine ConsentInitializer::OpenAfterDelayCR() {
    GetLog().Info(fmt::format("[CONSENT] waiting {} seconds for prepopup.", PrePopupOpenDelay));
    co_await platform::wait::RealSeconds{PrePopupOpenDelay};
    PrePermissionPopup* popup = mPrePermissionPopup.Get();
    // Nothing is paused yet at this point, so this path has no time scale to restore.
    if (!popup || popup->IsDestroyPending()) {
        GetLog().Error("[TARN][CONSENT] The pre-permission popup is gone; finishing without it.");
        Finish();
        co_return;
    }
    GetLog().Info("[TARN][CONSENT] Opening pre-permission popup.");
    platform::Clock& clock = GetWorld()->GetClock();
    // The scale in force is kept rather than assumed to be 1: a game running at 0.5 goes back to
    // 0.5 after the answer.
    mRememberedTimeScale = clock.TimeScale();
    clock.SetTimeScale(0.0f);
    // The popup keeps these callbacks until it is answered, so they hold a weak reference and do
    // nothing if the module has gone by then.
    const platform::Ref<ConsentInitializer> self(this);
    popup->Open(
        kOpenAnimationSeconds,
        [self] {
            ConsentInitializer* consent = self.Get();
            if (!consent)
                return;
            consent->GetLog().Info("[CONSENT] OPT-OUT");
            consent->GetProcess()->Prefs().SetInt(PrePopupAcceptKey, 0);
            consent->Finish();
            consent->RestoreTimeScale();
        },
        [self] {
            ConsentInitializer* consent = self.Get();
            if (!consent)
                return;
            consent->RestoreTimeScale();
            consent->GetLog().Info("[CONSENT] OPT-IN");
            consent->GetProcess()->Prefs().SetInt(PrePopupAcceptKey, 1);
            consent->Finish();
        });
}

void ConsentInitializer::RestoreTimeScale() {
    GetWorld()->GetClock().SetTimeScale(mRememberedTimeScale);
}

// The status and flag are set before Initialized is raised, so a handler that queries the manager
// already sees the final values. FinalizeInit comes last and tells the listeners waiting on the
// module itself.
void ConsentInitializer::Finish() {
    mAttStatus = ATTResponseStatus::Incompatible;
    mPreInit = true;
    Initialized.Emit();
    FinalizeInit();
}
