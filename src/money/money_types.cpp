/*
 * Describes the two kinds of payment point and the money stack to the platform's type registry, so
 * that scene files can name them, fill their fields and be checked against their placement rules.
 * A single function first runs the registrations these components rest on, then registers the
 * three types; the gauge point builds on the entry of the plain point. The quoted names are what
 * scene files contain, so changing one breaks the files that use it.
 */
#include "money/money_types.h"

#include "building_tree/building.h"
#include "construction/construction_types.h"
#include "construction/constructor.h"
#include "frame/frame_types.h"
#include "money/money_interactor.h"
#include "money/money_interactor_alternative_animated.h"
#include "money/money_stacker_generic.h"
#include "platform/media/media_types.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_types.h"
#include "player/player_types.h"
#include "products/products_types.h"

using platform::Register;

// The gauge point declares this function a friend, which is how it can bind the private `mBg`,
// `mIcon` and `mFrame`. A stack outside a Building only draws a warning, since it falls back to
// its bare name as key. Two stacks of one name within a Building are refused, because they would
// share one key and so one sum of money.
void RegisterMoneyTypes() {
    // These calls come first because the entries below refer to types from other subsystems, as
    // bases, as field types or as required parents.
    platform::RegisterPhysicsTypes();
    platform::RegisterMediaTypes();
    platform::RegisterUiTypes();
    RegisterFrameTypes();
    RegisterProductsTypes();
    RegisterPlayerTypes();
    RegisterConstructionTypes();

    // A payment point pays the site it stands on.
    Register<MoneyInteractor>("MoneyInteractor", "Tarn.Engines.IAE.Base.MoneyInteractor")
        .Base<StorableBehaviour>()
        .Configurable()
        .RequiresInParent<Constructor>()
        .RequiresTrue("isPermanent", platform::RuleSeverity::Warning)
        .Field("moneyAmount", &MoneyInteractor::moneyAmount)
        .Field("moneyText", &MoneyInteractor::moneyText)
        .Field("tickDuration", &MoneyInteractor::tickDuration)
        .Field("moneyForOneTick", &MoneyInteractor::moneyForOneTick)
        .Field("isInteracting", &MoneyInteractor::isInteracting);
    // Not marked: the gauge kind takes no designer overrides.
    Register<MoneyInteractorAlternativeAnimated>("MoneyInteractorAlternativeAnimated",
                                                 "MoneyInteractorAlternativeAnimated")
        .Base<MoneyInteractor>()
        .Field("fillImage", &MoneyInteractorAlternativeAnimated::fillImage)
        .PrivateField("_bg", &MoneyInteractorAlternativeAnimated::mBg)
        .PrivateField("_icon", &MoneyInteractorAlternativeAnimated::mIcon)
        .PrivateField("_frame", &MoneyInteractorAlternativeAnimated::mFrame)
        .Field("inventoryAmountText", &MoneyInteractorAlternativeAnimated::inventoryAmountText);
    // A stack keeps its money under the nearest built Building's key and its name; the shop root is none.
    Register<MoneyStackerGeneric>("MoneyStackerGeneric", "MoneyStackerGeneric")
        .RequiresInParent<Building>(platform::RuleSeverity::Warning)
        .RequiresUniqueNameWithin<Building>("Building", platform::RuleSeverity::Refusal)
        .Field("topMoneyLayer", &MoneyStackerGeneric::topMoneyLayer)
        .Field("moneyTile", &MoneyStackerGeneric::moneyTile)
        .Field("moneyNodes", &MoneyStackerGeneric::moneyNodes)
        .Field("currencyPerMoneyItem", &MoneyStackerGeneric::currencyPerMoneyItem)
        .Field("moneyTemplate", &MoneyStackerGeneric::moneyTemplate)
        .Field("moneyBlast", &MoneyStackerGeneric::moneyBlast)
        .Field("collectedMoneyAmount", &MoneyStackerGeneric::collectedMoneyAmount)
        .Field("collectedMoneyAfterWait", &MoneyStackerGeneric::collectedMoneyAfterWait)
        .Field("moneyStackWaitTime", &MoneyStackerGeneric::moneyStackWaitTime)
        .Field("multiplier", &MoneyStackerGeneric::multiplier)
        .Field("moneyFloor", &MoneyStackerGeneric::moneyFloor)
        .Field("xLimit", &MoneyStackerGeneric::xLimit)
        .Field("zLimit", &MoneyStackerGeneric::zLimit)
        .Field("xFirst", &MoneyStackerGeneric::xFirst)
        .Field("moneyIndexVector", &MoneyStackerGeneric::moneyIndexVector);
}
