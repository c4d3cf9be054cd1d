/*
 * Runs the popup through one life: hidden, scaling in, waiting for a tap, scaling out, destroyed.
 * Open stores the two answers and starts the opening coroutine, which connects the buttons only at
 * its end. A tap passes its answer to Close, whose coroutine runs it after the animation and then
 * destroys the game object.
 */
#include "sdk/pre_permission_popup.h"

#include <string>
#include <utility>

#include "platform/core/time.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "sdk/tarn_core.h"

// Zero scale keeps the popup unseen between its creation and the call to Open.
void PrePermissionPopup::OnEnable() {
    SetScale(0.0f);
}

void PrePermissionPopup::OnDestroy() {
    ForgetAnswers();
}

void PrePermissionPopup::Open(float duration, Answer noAction, Answer yesAction) {
    mNoAction = std::move(noAction);
    mYesAction = std::move(yesAction);
    if (platform::Process* process = GetProcess()) {
        IRemoteConfigManager* remote = TarnCore::RemoteConfigManager(*process);
        if (remote && remote->IsInitalized()) {
            const std::string message = remote->GetString(TarnRemoteKeys::PrePermissionContent, "");
            // An empty remote message leaves the authored text in place.
            if (!message.empty()) {
                if (platform::Text* text = mText.Get())
                    text->text = message;
                if (platform::RichText* rich = mRichText.Get())
                    rich->text = message;
            }
        }
    }
    SetButtonsInteractable(false);
    mAnimDuration = duration;
    StartRoutine(OpenCR(duration));
}

void PrePermissionPopup::Close(Answer closeCallback) {
    if (mClosing)
        return;
    // The flag is never reset, so a popup closes once and is not reused.
    mClosing = true;
    SetButtonsInteractable(false);
    // An open time of 0.25 seconds gives a close of 0.165.
    StartRoutine(CloseCR(mAnimDuration * 0.66f, std::move(closeCallback)));
}

platform::Routine PrePermissionPopup::OpenCR(float duration) {
    co_await ScaleCR(duration, true);
    // Only a fully open popup takes answers.
    if (platform::Button* no = mNoButton.Get())
        mNoListener = no->AddListener([this] { Close(mNoAction); });
    if (platform::Button* yes = mYesButton.Get())
        mYesListener = yes->AddListener([this] { Close(mYesAction); });
    SetButtonsInteractable(true);
    GetLog().Info("Callback called");
}

platform::Routine PrePermissionPopup::CloseCR(float duration, Answer closeCallback) {
    co_await ScaleCR(duration, false);
    // The coroutine owns its copy of the answer, so clearing the members in ForgetAnswers does not
    // affect it.
    if (closeCallback)
        closeCallback();
    GetLog().Info("Callback called");
    ForgetAnswers();
    GetWorld()->Destroy(&GetGameObject());
}

platform::Routine PrePermissionPopup::ScaleCR(float duration, bool opening) {
    double elapsed = 0;
    while (!platform::TimeReached(elapsed, duration)) {
        const platform::Curve& curve = opening ? mOpenAnim : mCloseAnim;
        SetScale(curve.Evaluate(static_cast<float>(elapsed / duration)));
        co_await platform::wait::NextFrame{};
        // Unscaled time is needed because the game's time scale is zero while the popup is up;
        // scaled time would never advance the animation.
        elapsed += GetWorld()->GetClock().UnscaledDeltaTime();
    }
    // The last frame usually oversteps the duration, so the curve's end value is set explicitly:
    // with the default curves, 1 when opening and 0 when closing.
    SetScale((opening ? mOpenAnim : mCloseAnim).Evaluate(1.0f));
}

void PrePermissionPopup::SetScale(float factor) {
    if (platform::Transform* part = mAnimParent.Get())
        part->SetLocalScale(glm::vec3(factor));
}

void PrePermissionPopup::SetButtonsInteractable(bool interactable) {
    if (platform::Button* no = mNoButton.Get())
        no->interactable = interactable;
    if (platform::Button* yes = mYesButton.Get())
        yes->interactable = interactable;
}

void PrePermissionPopup::ForgetAnswers() {
    mNoListener.Disconnect();
    mYesListener.Disconnect();
    mNoAction = nullptr;
    mYesAction = nullptr;
}
