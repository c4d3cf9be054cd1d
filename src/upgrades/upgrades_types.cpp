/*
 * Describes the upgrade types to the platform's type registry: their names, their fields as member
 * pointers and, where needed, base types, required fields and operations. RegisterUpgradesTypes
 * registers the employee types first, then works up from an item's levels to the upgrader, the
 * pad, the popups and their rows. The pad type also carries a check that walks the levels of its
 * upgrader and warns about reward prices a plain popup would charge. Registered names are strings,
 * so renaming a C++ member does not change them.
 */
#include "upgrades/upgrades_types.h"

#include <fmt/format.h>

#include "actors/shop.h"
#include "employees/employees_types.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "upgrades/helper_upgrades_popup.h"
#include "upgrades/helper_upgrades_popup_item.h"
#include "upgrades/method_item_config.h"
#include "upgrades/object_state_definition.h"
#include "upgrades/upgrade_item.h"
#include "upgrades/upgrade_item_info.h"
#include "upgrades/upgrade_popup_interactor.h"
#include "upgrades/upgrader.h"
#include "upgrades/upgrades_popup.h"
#include "upgrades/upgrades_popup_item.h"

using platform::Register;

namespace {

// A plain popup's green button takes the reward price with no video, so on a pad that opens one every
// level sells at its reward price unless the price says -1: only helper popups show a video first.
void CheckPlainRowsAskNoRewardPrice(const platform::Component& component, const platform::RuleScope& scope,
                                    std::vector<platform::RuleFinding>& findings) {
    // The cast holds because the check is attached only to the registration of
    // UpgradePopupInteractor.
    const auto& pad = static_cast<const UpgradePopupInteractor&>(component);
    // At run time the pad fills this field only at the end of its first frame. When it is still
    // empty, the check makes the same parent lookup as FindUpgraderCR and so judges the upgrader
    // the pad would find.
    const Upgrader* shown = pad.upgrader.Get();
    if (!shown)
        shown = component.GetComponentInParent<Upgrader>();
    // A scope may come without a template lookup. The popup then stays null and the check reports
    // nothing, as it cannot tell a plain popup from a helper one.
    const platform::GameObject* popup = scope.findTemplate ? scope.findTemplate(pad.resourcePath) : nullptr;
    // A helper popup is an UpgradesPopup too, so finding that component is not enough to call the
    // popup plain; the extra test for HelperUpgradesPopup tells them apart.
    if (!shown || !popup || !popup->GetComponent<UpgradesPopup>() ||
        popup->GetComponent<HelperUpgradesPopup>())
        return;
    for (const UpgradeItem& item : shown->upgrades) {
        for (size_t level = 0; level < item.infos.size(); ++level) {
            // Only exactly -1 passes. The field defaults to 0, so a level whose reward price was
            // never filled in is reported as well.
            if (item.infos[level].rewardPrice == -1)
                continue;
            // There is one finding per level, not per item: two items with three such levels each
            // give six. The message counts levels from 1, so infos[0], the purchase from level 0
            // to 1, is named level 1.
            findings.push_back(
                {"", fmt::format("upgrader '{}' sells level {} of '{}' for the reward price {}, but its pad "
                                 "opens the plain popup '{}', whose green button takes that price with no "
                                 "video: write -1",
                                 shown->GetGameObject().Name(), level + 1, item.id,
                                 item.infos[level].rewardPrice, pad.resourcePath)});
        }
    }
}

}  // namespace

void RegisterUpgradesTypes() {
    RegisterEmployeesTypes();

    // Items and their levels.
    Register<UpgradeItemInfo>("UpgradeItemInfo", "Tarn.Engines.IAE.Main.UpgradeItemInfo")
        .Field("infoTitle", &UpgradeItemInfo::infoTitle)
        .Field("icon", &UpgradeItemInfo::icon)
        .Field("price", &UpgradeItemInfo::price)
        .Field("rewardPrice", &UpgradeItemInfo::rewardPrice);
    Register<MethodItemConfig>("MethodItemConfig", "Tarn.Engines.IAE.Main.MethodItemConfig")
        .Field("sceneObjectName", &MethodItemConfig::sceneObjectName)
        .Field("type", &MethodItemConfig::type)
        .Field("method", &MethodItemConfig::method);
    // UpgradeItemInfo and MethodItemConfig are registered above because an item holds both by
    // value. storageKey and the owner pointer are not registered: SetStorageKey fills them at
    // start, so a value given from outside would be overwritten.
    Register<UpgradeItem>("UpgradeItem", "Tarn.Engines.IAE.Main.UpgradeItem")
        .Field("id", &UpgradeItem::id)
        .Field("title", &UpgradeItem::title)
        .Field("icon", &UpgradeItem::icon)
        .Field("infos", &UpgradeItem::infos)
        .Field("methodConfig", &UpgradeItem::methodConfig);
    // A shop given through ownerShop does not last: OnFirstEnable replaces it with the result of
    // the parent lookup, even when that finds none.
    Register<Upgrader>("Upgrader", "Tarn.Engines.IAE.Main.Upgrader")
        .Field("upgrades", &Upgrader::upgrades)
        .Field("ownerShop", &Upgrader::ownerShop);
    // The upgrader field is likewise replaced by the lookup after the first frame. A pad that
    // starts with canOpen false ignores the player's first entry and opens from the second on,
    // because leaving sets the flag again. The check is a warning, unlike the required fields of
    // the popup types, which name references the code has to have.
    Register<UpgradePopupInteractor>("UpgradePopupInteractor", "Tarn.Engines.IAE.Main.UpgradePopupInteractor")
        .Field("resourcePath", &UpgradePopupInteractor::resourcePath)
        .Field("disable", &UpgradePopupInteractor::disable)
        .Field("upgrader", &UpgradePopupInteractor::upgrader)
        .Field("canOpen", &UpgradePopupInteractor::canOpen)
        .RequiresCheck("reward prices only where a video is shown", CheckPlainRowsAskNoRewardPrice,
                       platform::RuleSeverity::Warning);

    // Popups: the panel slides, the rows go under the contents, made from the row template.
    Register<UpgradesPopup>("UpgradesPopup", "Tarn.Engines.IAE.Main.UpgradesPopup")
        .Field("upgrader", &UpgradesPopup::upgrader)
        .Field("insideRect", &UpgradesPopup::insideRect)
        .Field("contents", &UpgradesPopup::contents)
        .Field("upgradesPopupItemTemplate", &UpgradesPopup::upgradesPopupItemTemplate)
        .Field("items", &UpgradesPopup::items)
        .RequiresField("insideRect")
        .RequiresField("contents")
        .RequiresField("upgradesPopupItemTemplate");
    // Only the fields this type adds are listed; Base links it to the UpgradesPopup registration
    // above, where the panel, contents and row template are required.
    Register<HelperUpgradesPopup>("HelperUpgradesPopup", "HelperUpgradesPopup")
        .Base<UpgradesPopup>()
        .Field("managerType", &HelperUpgradesPopup::managerType)
        .Field("youHaveNoHelpers", &HelperUpgradesPopup::youHaveNoHelpers);

    // Rows: the buttons call the click operations by name; a row without a buy button sells nothing.
    Register<ObjectStateDefinition>("ObjectStateDefinition", "Tarn.Engines.IAE.Main.ObjectStateDefinition")
        .Field("state", &ObjectStateDefinition::state)
        .Field("relatedObject", &ObjectStateDefinition::relatedObject);
    // The operation names are what a button's click is bound to, so changing one of these strings
    // breaks the buttons that use the old name. mUpgrader and mIndex are not registered, since
    // init sets them for each row. The labels, the icon and the green button may be left empty,
    // because the row tests each handle before using it.
    Register<UpgradesPopupItem>("UpgradesPopupItem", "Tarn.Engines.IAE.Main.UpgradesPopupItem")
        .Field("owner", &UpgradesPopupItem::owner)
        .Field("titleText", &UpgradesPopupItem::titleText)
        .Field("infoTitleText", &UpgradesPopupItem::infoTitleText)
        .Field("orangeText", &UpgradesPopupItem::orangeText)
        .Field("greenText", &UpgradesPopupItem::greenText)
        .Field("objectStateDefinitions", &UpgradesPopupItem::objectStateDefinitions)
        .Field("iconImage", &UpgradesPopupItem::iconImage)
        .Field("rewardedBuyButton", &UpgradesPopupItem::rewardedBuyButton)
        .Field("buyButton", &UpgradesPopupItem::buyButton)
        .Operation("onOrangeButtonClick", &UpgradesPopupItem::onOrangeButtonClick)
        .Operation("onGreenRewardedButtonClick", &UpgradesPopupItem::onGreenRewardedButtonClick)
        .Operation("onFreeButtonClick", &UpgradesPopupItem::onFreeButtonClick)
        .RequiresField("buyButton");
    // The click operations and the required buy button are stated once, on UpgradesPopupItem, and
    // this type refers to them through Base.
    Register<HelperUpgradesPopupItem>("HelperUpgradesPopupItem", "HelperUpgradesPopupItem")
        .Base<UpgradesPopupItem>()
        .Field("stars", &HelperUpgradesPopupItem::stars);
}
