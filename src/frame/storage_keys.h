#pragma once

#include <string>
#include <string_view>

class StorageScope;

/// Every rule by which the game composes a storage key from scene names. The stored keys are the save
/// format: a rule changed here orphans players' progress, so each one is pinned by tests on exact strings.
/// Keys that are fixed texts ("money", "PlayerPosition", ...) stay with the component that owns them.
class StorageKeys {
public:
    /// Between a scope's key and the name of what it holds.
    static constexpr std::string_view kSeparator = "_";
    /// The name a payment point takes after its site's.
    static constexpr std::string_view kPaymentPointSuffix = "_interactor";
    /// Beside a payment point's key: the money still to pay.
    static constexpr std::string_view kMoneySuffix = "_money";
    /// Beside a site's key: the camera has already shown the unlocked site.
    static constexpr std::string_view kFocusedSuffix = "_focused";
    /// Around a money stack's key: the money lying on it.
    static constexpr std::string_view kMoneyStackPrefix = "MoneyStacker_";
    static constexpr std::string_view kMoneyStackSuffix = "_total_money";
    /// Beside a rewarded site pad's key: the site was bought with a video.
    static constexpr std::string_view kUnlockSuffix = "_unlock";
    /// Around a camera zone's name: how often the name was shown.
    static constexpr std::string_view kZonePrefix = "zone_";
    static constexpr std::string_view kZoneWrittenSuffix = "_written";
    /// Beside a factory's or machine's key: the goods standing on its pallets.
    static constexpr std::string_view kBarrelCountSuffix = "_barrelCount";
    /// Beside an output machine's name: its pipe level.
    static constexpr std::string_view kPipeLevelSuffix = "_pipeLevel";
    /// Straight after a tire factory's key (no separator): the oil in its tank; its level takes
    /// kOilTankLevelSuffix, as a gas station's does.
    static constexpr std::string_view kFactoryTankVolumeSuffix = "OilTankCurrentVolume";
    /// Around the name of the plastic arm's machine: the oil in its small tank.
    static constexpr std::string_view kSmallTankPrefix = "OilTank_";
    static constexpr std::string_view kSmallTankSuffix = "_CurrentVolume";
    /// Before a saving stack layout's key: how many products it held.
    static constexpr std::string_view kSequencerPrefix = "Sequencer_";
    /// Beside a driller garage's name: unlocked, the countdown left, the number of drillers made.
    static constexpr std::string_view kGarageUnlockedSuffix = "_unlocked";
    static constexpr std::string_view kGarageTimerSuffix = "_timer";
    static constexpr std::string_view kGarageDrillerCounterSuffix = "_drillerCounter";
    /// Beside a driller's key (its garage's name and its id): the driller's record.
    static constexpr std::string_view kDrillerSuffix = "_driller";
    /// Right after a gas station's key, with no separator: its fuel stock and its level (the level also
    /// after a tire factory's key).
    static constexpr std::string_view kGasStationOilAmountSuffix = "GasStationOilAmount";
    static constexpr std::string_view kOilTankLevelSuffix = "OilTankLevel";

    // Hiring zones and upgrade items.
    /// Beside a hiring zone's key: the index of the worker on offer.
    static constexpr std::string_view kCurrentDefIndexSuffix = "_currentDefIndex";
    /// Beside an upgrade item's key: the level bought so far.
    static constexpr std::string_view kUpgradeLevelSuffix = "_upgrade_level";

    /// `name` inside `scope`: the scope's key, the separator and the name; the bare name without a scope.
    static std::string Scoped(const StorageScope* scope, std::string_view name);
    /// `name` inside the scope keyed `scopeKey`.
    static std::string Child(std::string_view scopeKey, std::string_view name);
    /// `key` with `suffix` after it.
    static std::string WithSuffix(std::string_view key, std::string_view suffix);
    /// The scene name of the payment point of the site named `siteName`.
    static std::string PaymentPointName(std::string_view siteName);
    /// The money still to pay at the payment point keyed `paymentPointKey`.
    static std::string RemainingMoney(std::string_view paymentPointKey);
    /// Whether the camera has shown the site named `siteName` in `scope`.
    static std::string Focused(const StorageScope* scope, std::string_view siteName);
    /// The money lying on the money stack keyed `stackKey`.
    static std::string MoneyStackTotal(std::string_view stackKey);
    /// Whether the pad keyed `padKey` has unlocked its site.
    static std::string Unlock(std::string_view padKey);
    /// How often the camera zone named `zoneName` has shown its name.
    static std::string ZoneWritten(std::string_view zoneName);
    /// The oil in the small tank of the plastic arm whose parent object is named `machineName`.
    static std::string SmallTankVolume(std::string_view machineName);
    /// The product count of a saving stack layout keyed `layoutKey`, under its `uniqueName`.
    static std::string SequencerCount(std::string_view layoutKey, std::string_view uniqueName);
};
