/*
 * Pins the exact strings under which progress is stored, so that a changed rule shows up as a
 * failed comparison. One table runs the StorageKeys functions, alone and nested, with FixedScope
 * supplying the prefix; a second test holds the constant keys of CurrentGame and GameManager. The
 * expected side is written out as literals and not built from the constants under test, otherwise
 * both sides would change together.
 */
#include <string>

#include <gtest/gtest.h>

#include "frame/current_game.h"
#include "frame/game_manager.h"
#include "frame/storage_keys.h"
#include "frame/storage_scope.h"

namespace {

/// A scope with a fixed key, as a building of the unlock tree answers.
class FixedScope : public StorageScope {
public:
    // Takes the key by value and moves it in, so the scope owns its text and does not depend on
    // the caller's string.
    explicit FixedScope(std::string key) : mKey(std::move(key)) {}
    std::string StorageKey() const override { return mKey; }

private:
    std::string mKey;
};

// These strings are what players' stores hold. A failure here means a rule changed and saved progress
// would no longer be found: change a rule only with a migration of the stored keys.
TEST(StorageKeys, EveryRuleComposesTheKeysStoredFilesHold) {
    const FixedScope harbour("HarbourBase");
    // The same text that Scoped gives for harbour and mirel_2, so rules applied to site show a key
    // two levels deep.
    const FixedScope site("HarbourBase_mirel_2");
    struct Case {
        std::string composed;
        const char* stored;
    };
    // Nested calls work from the inside out: BarrelGenerator becomes BarrelGenerator_interactor,
    // Scoped puts HarbourBase_mirel_2_ before it, and RemainingMoney appends _money. A null scope
    // adds neither prefix nor underscore. WithSuffix puts no separator of its own between its
    // parts, so Tank gets its underscore from _upgrade_level, while Tires and the tank level
    // suffix join directly as TiresOilTankLevel.
    const Case cases[] = {
        {StorageKeys::Scoped(nullptr, "Loose"), "Loose"},
        {StorageKeys::Scoped(&harbour, "mirel_2"), "HarbourBase_mirel_2"},
        {StorageKeys::Child("HarbourBase_mirel_2", "Shelf"), "HarbourBase_mirel_2_Shelf"},
        {StorageKeys::PaymentPointName("BarrelGenerator"), "BarrelGenerator_interactor"},
        {StorageKeys::RemainingMoney(
             StorageKeys::Scoped(&site, StorageKeys::PaymentPointName("BarrelGenerator"))),
         "HarbourBase_mirel_2_BarrelGenerator_interactor_money"},
        {StorageKeys::Focused(&harbour, "mirel_2"), "HarbourBase_mirel_2_focused"},
        {StorageKeys::Focused(nullptr, "A"), "A_focused"},
        {StorageKeys::MoneyStackTotal(StorageKeys::Scoped(&site, "PumpMoney")),
         "MoneyStacker_HarbourBase_mirel_2_PumpMoney_total_money"},
        {StorageKeys::WithSuffix("Tank", "_upgrade_level"), "Tank_upgrade_level"},
        {StorageKeys::Unlock(StorageKeys::Scoped(&harbour, StorageKeys::PaymentPointName("R"))),
         "HarbourBase_R_interactor_unlock"},
        {StorageKeys::ZoneWritten("DOCK"), "zone_DOCK_written"},
        {StorageKeys::WithSuffix("Machine0", StorageKeys::kBarrelCountSuffix), "Machine0_barrelCount"},
        {StorageKeys::WithSuffix("Machine0", StorageKeys::kPipeLevelSuffix), "Machine0_pipeLevel"},
        {StorageKeys::WithSuffix(StorageKeys::Scoped(&harbour, "Tires"),
                                 StorageKeys::kFactoryTankVolumeSuffix),
         "HarbourBase_TiresOilTankCurrentVolume"},
        {StorageKeys::WithSuffix("Tires", StorageKeys::kOilTankLevelSuffix), "TiresOilTankLevel"},
        {StorageKeys::SmallTankVolume("PlasticMachine"), "OilTank_PlasticMachine_CurrentVolume"},
        {StorageKeys::SequencerCount(StorageKeys::Scoped(&harbour, "Stock"), "barrel_count"),
         "Sequencer_HarbourBase_Stock_barrel_count"},
        {StorageKeys::WithSuffix("DrillerGarage", StorageKeys::kGarageUnlockedSuffix),
         "DrillerGarage_unlocked"},
        {StorageKeys::WithSuffix("DrillerGarage", StorageKeys::kGarageTimerSuffix), "DrillerGarage_timer"},
        {StorageKeys::WithSuffix("DrillerGarage", StorageKeys::kGarageDrillerCounterSuffix),
         "DrillerGarage_drillerCounter"},
        {StorageKeys::WithSuffix(StorageKeys::Child("DrillerGarage", "0"), StorageKeys::kDrillerSuffix),
         "DrillerGarage_0_driller"},
        {StorageKeys::WithSuffix("Fuel_GasStation", StorageKeys::kGasStationOilAmountSuffix),
         "Fuel_GasStationGasStationOilAmount"},
        {StorageKeys::WithSuffix("Fuel_GasStation", StorageKeys::kOilTankLevelSuffix),
         "Fuel_GasStationOilTankLevel"},
        // Hiring zones and upgrade items.
        {StorageKeys::WithSuffix(StorageKeys::Scoped(&harbour, "HireZone"), StorageKeys::kCurrentDefIndexSuffix),
         "HarbourBase_HireZone_currentDefIndex"},
        {StorageKeys::WithSuffix(StorageKeys::Scoped(&harbour, "HireZone"), StorageKeys::kMoneySuffix),
         "HarbourBase_HireZone_money"},
        {StorageKeys::WithSuffix(StorageKeys::Child(StorageKeys::Child("OilShop", "Upgrader"), "speed"),
                                 StorageKeys::kUpgradeLevelSuffix),
         "OilShop_Upgrader_speed_upgrade_level"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every key that changed.
    for (const Case& c : cases)
        EXPECT_EQ(c.composed, c.stored);
}

// The constants are compared by content, as EXPECT_EQ on two char pointers would compare
// addresses. Changing the text of kMoneyKey, for instance, would leave a stored balance unread,
// and the player would start again from 400.
TEST(StorageKeys, TheFixedKeysOfTheGameFrameStayAsStored) {
    EXPECT_STREQ(CurrentGame::kMoneyKey, "money");
    EXPECT_STREQ(GameManager::kSessionMinutesKey, "session-minutes");
    EXPECT_STREQ(GameManager::kSessionCarrySecondsKey, "session-carry-seconds");
    EXPECT_STREQ(GameManager::kTotalConstructionsKey, "total-construction-count");
    EXPECT_STREQ(GameManager::kTotalOilDrillsKey, "total-drill-count");
    EXPECT_STREQ(GameManager::kTotalDrillersBoughtKey, "total-driller-bought");
}

}  // namespace
