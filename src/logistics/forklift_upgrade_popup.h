#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
class World;
}  // namespace platform

class Forklift;

/// The popup of the pad beside the forklift: the current and the next level with their pictures, sold for
/// money or for a rewarded video plus a lower sale price; a maximum badge at the last level.
class ForkliftUpgradePopup : public platform::Component {
public:
    /// The popup template in the app's resources, and the instance's name.
    static constexpr const char* kTemplatePath = "ForkliftUpgradePopup";
    static constexpr const char* kInstanceName = "ForkliftUpgradePopup";
    static constexpr const char* kRewardedPlacement = "forkliftupgrade";
    /// The forklift has levels 0 to this; definitions past it are not offered.
    static constexpr int32_t kMostLevels = 3;

    /// One forklift level: its picture, the money price of reaching it, and the money taken after a
    /// rewarded video for reaching it. Entry 0 is the starting level; its prices are never used.
    struct ForkliftUpgradeDefinitons {
        std::string sprite;
        int32_t price = 0;
        int32_t salePrice = 0;
    };

    std::vector<ForkliftUpgradeDefinitons> definitions;
    /// The panel that scales in and out.
    platform::Ref<platform::Transform> insideRect;
    platform::Ref<platform::Button> buyButton;
    platform::Ref<platform::Button> rewardButton;
    platform::Ref<platform::Button> maxButton;
    platform::Ref<platform::TextLabel> currentLevelText;
    platform::Ref<platform::TextLabel> upgradeLevelText;
    platform::Ref<platform::TextLabel> buyText;
    platform::Ref<platform::TextLabel> rewardText;
    platform::Ref<platform::Image> currentImage;
    platform::Ref<platform::Image> upgradeImage;
    platform::Ref<platform::GameObject> arrowObject;
    /// The forklift found in the scene when the popup is shown.
    platform::Ref<Forklift> forklift;

    /// The popup shown in `world`'s process, or none (a destroyed popup counts as none).
    static ForkliftUpgradePopup* instance(platform::World& world);
    /// Opens a popup unless one is shown; the one shown, or none when the template is missing.
    static ForkliftUpgradePopup* Show(platform::World& world);
    /// Closes the popup shown, if any.
    static void hide(platform::World& world);
    /// A new popup from the template, named and drawn over every other root; none, with an error, without
    /// the template.
    static ForkliftUpgradePopup* create(platform::World& world);

    /// Finds the forklift, fills the popup and grows the panel in.
    void ShowClass();
    /// Fills captions, pictures, prices and buttons from the forklift's level and the balance.
    void Refresh();
    /// Gives the joystick back and shrinks the panel away (real time), then removes the popup.
    virtual void hideClass();

    /// The buy button: pays the next level's price and raises the level, when both still hold.
    void OnBuyClick();
    /// The reward button: asks for a video; a watched one buys the next level at its sale price.
    void OnRewardedClick();

    /// The highest level the definitions offer: min(count, 3) - 1; -1 without definitions.
    int32_t MaxLevel() const;

private:
    /// The forklift's level within what the definitions offer.
    int32_t CurrentLevel();
    platform::Routine WaitForRewardedAdReady();
    /// Buys `target` for `cost` through `lift`, if it is still alive, still stands one below and the balance
    /// covers it. True when bought.
    static bool Buy(const platform::Ref<Forklift>& lift, int32_t target, int32_t cost);
};
