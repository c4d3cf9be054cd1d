/*
 * Ties the authored type and field names to the C++ classes and members that hold their values.
 * The UI and frame types are registered first, then the SDK's own. The strings are what authored
 * data is matched by, so renaming a C++ member is harmless while changing its string is not.
 */
#include "sdk/sdk_types.h"

#include "frame/frame_types.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/ui/ui_types.h"
#include "sdk/base_initializer.h"
#include "sdk/consent_initializer.h"
#include "sdk/crash_analytics_initializer.h"
#include "sdk/pre_permission_popup.h"
#include "sdk/scripted_initializer.h"
#include "sdk/tarn_app_configuration.h"
#include "sdk/tarn_core.h"

using platform::Register;

void RegisterSdkTypes() {
    platform::RegisterUiTypes();
    RegisterFrameTypes();

    Register<TarnAppConfiguration>("TarnAppConfiguration", "Tarn.Core.TarnAppConfiguration")
        .PrivateField("_iosPrePermissionText", &TarnAppConfiguration::mIosPrePermissionText)
        .PrivateField("_androidPrePermissionText", &TarnAppConfiguration::mAndroidPrePermissionText)
        .PrivateField("_aTTPromptText", &TarnAppConfiguration::mATTPromptText)
        .PrivateField("_showPrePermissionPopup", &TarnAppConfiguration::mShowPrePermissionPopup);
    Register<TarnCore>("TarnCore", "Tarn.Core.TarnCore");
    // This class is abstract and cannot be created itself; it is registered so that the modules
    // below can name it as their base.
    Register<BaseInitializer>("BaseInitializer", "Tarn.Common.Initialization.BaseInitializer");
    // Ours: a module whose start is authored, for demo scenes and start-order checks.
    Register<ScriptedInitializer>("ScriptedInitializer", "Tarn.Common.Initialization.ScriptedInitializer")
        .Base<BaseInitializer>()
        .Field("moduleKey", &ScriptedInitializer::moduleKey)
        .Field("dependencies", &ScriptedInitializer::dependencies)
        .Field("finishDelay", &ScriptedInitializer::finishDelay);
    // The members are public in C++, but are registered as private fields under their underscored
    // authored names.
    Register<PrePermissionPopup>("PrePermissionPopup", "Tarn.Core.PrePermissionPopup")
        .PrivateField("_animParent", &PrePermissionPopup::mAnimParent)
        .PrivateField("_noButton", &PrePermissionPopup::mNoButton)
        .PrivateField("_yesButton", &PrePermissionPopup::mYesButton)
        .PrivateField("_openAnim", &PrePermissionPopup::mOpenAnim)
        .PrivateField("_closeAnim", &PrePermissionPopup::mCloseAnim)
        .PrivateField("_text", &PrePermissionPopup::mText)
        .PrivateField("_richText", &PrePermissionPopup::mRichText);
    // Only the module base is declared here; the consent manager interface is not part of the
    // registration.
    Register<ConsentInitializer>("ConsentInitializer", "Tarn.Core.ConsentInitializer")
        .Base<BaseInitializer>()
        .PrivateField("_prePopupTemplate", &ConsentInitializer::mPrePopupTemplate);
    // It derives straight from Component, not from BaseInitializer, and has no authored fields, so
    // neither is listed.
    Register<CrashAnalyticsInitializer>("CrashAnalyticsInitializer", "Tarn.Core.CrashAnalyticsInitializer");
}
