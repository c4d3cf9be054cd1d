#pragma once

#include <functional>

#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/scene/component.h"
#include "platform/scene/curve.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

/// The two-button prompt that prepares the player for the platform's tracking question. It scales in and
/// out on unscaled time, so it animates while the game is paused behind it.
class PrePermissionPopup : public platform::Component {
public:
    /// What an answer runs; it runs after the close animation, just before the popup goes.
    using Answer = std::function<void()>;

    /// Shows the popup over `duration` unscaled seconds; the buttons answer once it is fully open.
    void Open(float duration, Answer noAction, Answer yesAction);
    /// Closes over two thirds of the open time, then runs `closeCallback` and destroys the popup. Ignored
    /// while already closing, so a second tap in the same frame runs no second answer.
    void Close(Answer closeCallback);
    bool Closing() const { return mClosing; }

    void OnEnable() override;
    void OnDestroy() override;

    // Authored (registered under their authored names).
    platform::Ref<platform::Transform> mAnimParent;
    platform::Ref<platform::Button> mNoButton;
    platform::Ref<platform::Button> mYesButton;
    platform::Curve mOpenAnim = platform::Curve::Linear(0, 0, 1, 1);
    platform::Curve mCloseAnim = platform::Curve::Linear(0, 1, 1, 0);
    platform::Ref<platform::Text> mText;
    platform::Ref<platform::RichText> mRichText;

private:
    platform::Routine OpenCR(float duration);
    platform::Routine CloseCR(float duration, Answer closeCallback);
    platform::Routine ScaleCR(float duration, bool opening);
    void SetScale(float factor);
    void SetButtonsInteractable(bool interactable);
    void ForgetAnswers();

    Answer mNoAction;
    Answer mYesAction;
    float mAnimDuration = 0.0f;
    bool mClosing = false;
    platform::ScopedConnection mNoListener;
    platform::ScopedConnection mYesListener;
};
