#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "upgrades/object_state_definition.h"

namespace platform {
class Button;
class Image;
class TextLabel;
}  // namespace platform

class Upgrader;
class UpgradesPopup;
struct UpgradeItem;
struct UpgradeItemInfo;

/// One row of an upgrade popup: the item's title and next level, and the buttons that buy it.
class UpgradesPopupItem : public platform::Component {
public:
    platform::Ref<UpgradesPopup> owner;
    platform::Ref<platform::TextLabel> titleText;
    platform::Ref<platform::TextLabel> infoTitleText;
    platform::Ref<platform::TextLabel> orangeText;
    platform::Ref<platform::TextLabel> greenText;
    std::vector<ObjectStateDefinition> objectStateDefinitions;
    platform::Ref<platform::Image> iconImage;
    platform::Ref<platform::Button> rewardedBuyButton;
    platform::Ref<platform::Button> buyButton;

    /// Binds the row to item `index` of `upgrader` and shows it.
    virtual void init(UpgradesPopup* ownerPopup, Upgrader* upgrader, size_t index);
    /// Shows the item's state: prices and affordability, free, or the maximum.
    virtual void Refresh();
    /// Shows exactly the objects defined for `state`.
    virtual void changeButtonStates(ObjectStates state);
    /// Buys the next level for its reward price.
    virtual void onGreenRewardedButtonClick();
    /// Buys the next level for its money price.
    virtual void onOrangeButtonClick();
    /// Takes a free level.
    virtual void onFreeButtonClick();

    /// The item shown, or null once the upgrader is gone.
    UpgradeItem* upgradeItem() const;

protected:
    /// Raises the item by one level, takes `price` from the balance and refreshes every row.
    void Buy(int price);
    /// Refreshes the owner popup's rows, or this row alone without a popup.
    void RefreshOwner();

    platform::Ref<Upgrader> mUpgrader;
    size_t mIndex = 0;
};
