/*
 * Makes the reward, treasure chest and rating components known to the platform's type registry, so
 * that they and their members can be reached by name. It first registers the groups of types these
 * components build on, then adds one entry for each component with its fields and operations. The
 * quoted strings are the names the registry uses, and they can differ from the C++ names, as with
 * _moneyAmount and mMoneyAmount.
 */
#include "ads/ads_types.h"

#include "ads/constructor_reward_interactor.h"
#include "ads/rate_us.h"
#include "ads/reward_video_button.h"
#include "ads/treasure_chest.h"
#include "ads/treasure_chest_ui.h"
#include "construction/construction_types.h"
#include "construction/constructor.h"
#include "frame/frame_types.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_types.h"

using platform::Register;

void RegisterAdsTypes() {
    platform::RegisterPhysicsTypes();
    platform::RegisterUiTypes();
    RegisterFrameTypes();
    RegisterConstructionTypes();

    // Has no fields or operations listed, so the registry offers just the type itself.
    Register<RateUs>("RateUs", "RateUs");
    // A rewarded pad builds the site it stands on.
    Register<ConstructorRewardInteractor>("ConstructorRewardInteractor", "ConstructorRewardInteractor")
        .Base<StorableBehaviour>()
        .RequiresInParent<Constructor>()
        .Field("startOffsetDuration", &ConstructorRewardInteractor::startOffsetDuration)
        .Field("duration", &ConstructorRewardInteractor::duration)
        .Field("isInteracting", &ConstructorRewardInteractor::isInteracting)
        .Field("fillImage", &ConstructorRewardInteractor::fillImage);
    // If a member is private in C++, its address can be taken here only because the class lets
    // this function in. Renaming this function then means changing those classes too.
    Register<TreasureChest>("TreasureChest", "TreasureChest")
        .PrivateField("_moneyAmount", &TreasureChest::mMoneyAmount)
        .Operation("SetMoneyAmount", &TreasureChest::SetMoneyAmount);
    // Operations are found by their string. Changing one breaks whatever still uses the old name,
    // while the method behind it can be renamed freely.
    Register<TreasureChestUI>("TreasureChestUI", "TreasureChestUI")
        .Field("noThanksButton", &TreasureChestUI::noThanksButton)
        .PrivateField("_treasureChest", &TreasureChestUI::mTreasureChest)
        .Field("insideRect", &TreasureChestUI::insideRect)
        .Field("rewardAmountText", &TreasureChestUI::rewardAmountText)
        .PrivateField("_moneyAmount", &TreasureChestUI::mMoneyAmount)
        .Operation("OnNoThanksButtonClicked", &TreasureChestUI::OnNoThanksButtonClicked)
        .Operation("OnRewardedButtonClicked", &TreasureChestUI::OnRewardedButtonClicked)
        .Operation("hideClass", &TreasureChestUI::hideClass);
    Register<RewardVideoButton>("RewardVideoButton", "RewardVideoButton")
        .Field("selfButton", &RewardVideoButton::selfButton)
        .Operation("restart", &RewardVideoButton::restart);
}
