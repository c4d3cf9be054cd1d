#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/routines/routine.h"
#include "sdk/base_initializer.h"
#include "sdk/pre_permission_popup.h"
#include "sdk/sdk_interfaces.h"

/// The consent module, and the SDK's consent manager: decides whether the pre-permission popup is due,
/// pauses the game behind it, and finishes once it is answered or not needed.
class ConsentInitializer : public BaseInitializer, public IConsentManager {
public:
    static constexpr const char* PrePopupAcceptKey = "tarn-prepopup-accepted";
    static constexpr const char* PrePopupShowCountKey = "tarn-prepopup-show-count";
    static constexpr const char* PrePopupShowDateKey = "tarn-prepopup-show-date";
    /// Unscaled seconds before the popup opens.
    static constexpr float PrePopupOpenDelay = 1.0f;
    static constexpr int PrePopupMaxCount = 2;
    /// Unscaled seconds of the open animation.
    static constexpr float kOpenAnimationSeconds = 0.25f;

    /// The popup to instantiate (authored with the module's template).
    platform::Ref<PrePermissionPopup> mPrePopupTemplate;

    TarnModuleKey ModuleKey() const override { return TarnModuleKey::ConsentInitializer; }
    std::vector<TarnModuleKey> ModuleDependencies() const override { return {}; }

    void Initialize() override {}
    void Dispose() override {}
    bool IsInitalized() const override { return mPreInit; }
    ATTResponseStatus ATTStatus() const override { return mAttStatus; }

    /// The open popup instance, or null.
    PrePermissionPopup* Popup() const { return mPrePermissionPopup.Get(); }

protected:
    void InitStep() override;

private:
    int ReadShowCount();
    void Show(int count);
    void Finish();
    void RestoreTimeScale();
    platform::Routine OpenAfterDelayCR();

    ATTResponseStatus mAttStatus = ATTResponseStatus::Authorized;
    bool mPreInit = false;
    float mRememberedTimeScale = 1.0f;
    platform::Ref<PrePermissionPopup> mPrePermissionPopup;
};
