/*
 * Drives a plastic pallet's unloading into a drop zone and checks what is left on the forks, in
 * the zone and of the pallet itself. Most cases call the pallet's ContactReaction coroutine by
 * hand through Meet and then advance simulated time, so the counts depend on how far the coroutine
 * has run. The last case leaves the contact to colliders instead. Rolls travel from the pallet's
 * own load container to the zone's container, and the pallet, a product of the forks, is destroyed
 * once it is empty.
 */
#include <vector>

#include <gtest/gtest.h>

#include "factories/robotic_arm_plastic.h"
#include "factories_test_support.h"
#include "platform/media/haptics.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/process.h"
#include "products/inhole_product_container.h"

namespace {

using factories_test::AddDefinition;
using factories_test::AddPalletDefinition;
using factories_test::AddStack;
using factories_test::FactoriesTest;
using factories_test::Give;
using platform::GameObject;
using platform::Ref;

/// A plastic pallet with `rolls` rolls riding a forks container, and a drop zone beside it.
struct PlasticDropTest : FactoriesTest {
    ProductContainer* forks = nullptr;
    ProductContainer* zone = nullptr;
    GameObject* zoneObject = nullptr;
    // A Ref and not a plain pointer, because the pallet is destroyed in several cases and
    // EXPECT_FALSE(pallet) must be able to see that.
    Ref<PlasticPallette> pallet;
    // Handles kept from before the unloading, so a case can check that the rolls outlive the
    // pallet that carried them.
    std::vector<Ref<ProductItem>> rolls;

    // With zoneContainerOnChild the tag sits on the parent object and the container on its child.
    // Otherwise zoneObject is pointed at the container's own object, so the one object passed to
    // Meet carries both tag and container.
    void Build(int rollCount, bool zoneContainerOnChild = false) {
        ProductDefinition* definition = AddPalletDefinition<PlasticPallette>(world, "PlasticPallet");
        ProductDefinition* roll = AddDefinition(world, "PlasticRoll");
        forks = AddStack(world, "Forks", 3);
        pallet = Give(*forks, *definition)->GetComponent<PlasticPallette>();
        for (int i = 0; i < rollCount; ++i)
            rolls.push_back(Give(*pallet->Load(), *roll));
        zoneObject = world.CreateObject("DropZone");
        zoneObject->SetTag("DropZonePlastic");
        zone = AddStack(world, "Zone", 20, zoneContainerOnChild ? zoneObject : nullptr);
        if (!zoneContainerOnChild) {
            zoneObject = &zone->GetGameObject();
            zoneObject->SetTag("DropZonePlastic");
        }
        // Lets the new components start before a case starts the coroutine.
        test.RunFrames(1);
    }
    // Starts a fresh coroutine on every call, without colliders, which lets a case produce two
    // overlapping contacts by calling it twice.
    void Meet() { pallet->StartRoutine(pallet->ContactReaction(zoneObject)); }
};

// The first roll moves inside StartRoutine itself, before a frame has passed. The times then add
// up: two rolls at 0.031 s, four at 0.101 s, and at 0.851 s the pallet has finished shrinking and
// is gone.
TEST_F(PlasticDropTest, RollsGoIntoTheZoneApartThenThePalletShrinksAndLeavesItsHolder) {
    Build(4);
    auto& haptics = test.GetProcess().Statics<platform::HapticsLog>();
    // Cleared after Build, so the four Light entries counted below come from the unloading and not
    // from the setup.
    haptics.Clear();
    Meet();
    EXPECT_EQ(zone->ProductCount(), 1) << "the first at once";
    test.RunFor(0.031);
    EXPECT_EQ(zone->ProductCount(), 2);
    test.RunFor(0.07);
    EXPECT_EQ(zone->ProductCount(), 4);
    EXPECT_EQ(haptics.Count(platform::HapticKind::Light), 4u);
    EXPECT_EQ(forks->ProductCount(), 1) << "still shrinking";
    test.RunFor(0.75);
    EXPECT_FALSE(pallet);
    EXPECT_EQ(forks->ProductCount(), 0);
    // The rolls must have left the pallet before it is destroyed, or they would go with it.
    for (const auto& roll : rolls)
        EXPECT_TRUE(roll);
    // The forks take the next pallet as usual.
    Give(*forks, *AddDefinition(world, "BarrelPallet"));
    test.RunFrames(2);
    EXPECT_EQ(forks->ProductCount(), 1);
}

// Two coroutines work on the same load at once. A total of exactly 4 in the zone shows that
// neither moves a roll the other has already taken, and the empty forks show that the pallet still
// goes away.
TEST_F(PlasticDropTest, TwoContactsMoveEachRollOnce) {
    Build(4);
    Meet();
    Meet();
    test.RunFor(1.0);
    EXPECT_EQ(zone->ProductCount(), 4);
    EXPECT_EQ(forks->ProductCount(), 0);
}

TEST_F(PlasticDropTest, RollsTakenMeanwhileEndTheUnloadingEarly) {
    Build(4);
    Meet();
    // The forks' own unloading takes the rest between two steps.
    ProductContainer* load = pallet->Load();
    // Meet has already put one roll into the zone, so this loop moves the other three: 1 + 3 = 4.
    // The count is read again on each turn because UseProduct(0) shrinks the load. The waiting
    // coroutine then wakes to an empty load and still has to remove the pallet.
    while (load->ProductCount() > 0)
        zone->Pull(load->UseProduct(0, nullptr), nullptr);
    test.RunFor(1.0);
    EXPECT_EQ(zone->ProductCount(), 4);
    EXPECT_FALSE(pallet);
}

// The two contacts that must do nothing come first, since a successful one would destroy the
// pallet. The same pallet, still with 2 rolls, then unloads into a zone whose container is on a
// child object.
TEST_F(PlasticDropTest, OtherTagsDoNothingAndAZoneWithoutContainerIsSkipped) {
    Build(2, true);
    GameObject* other = world.CreateObject("Elsewhere");
    other->SetTag("DropZone");
    pallet->StartRoutine(pallet->ContactReaction(other));
    GameObject* bare = world.CreateObject("Bare");
    bare->SetTag("DropZonePlastic");
    pallet->StartRoutine(pallet->ContactReaction(bare));
    test.RunFor(1.0);
    EXPECT_TRUE(pallet);
    EXPECT_EQ(pallet->LoadCount(), 2);
    EXPECT_TRUE(test.LogContains("without a container"));
    // The zone's container may sit on a child.
    Meet();
    test.RunFor(1.0);
    EXPECT_EQ(zone->ProductCount(), 2);
}

using PlasticDropContactTest = FactoriesTest;

// No coroutine is started by hand here. Forks and zone begin 10 units apart with volumes 1 and 3
// units wide, so 0.5 s pass without a transfer; moving the forks onto the zone brings the volumes
// together.
TEST_F(PlasticDropContactTest, APalletRidingABodyUnloadsWhenItsVolumeMeetsTheZone) {
    ProductDefinition* definition = AddPalletDefinition<PlasticPallette>(world, "PlasticPallet");
    // Goes on the template before Give is called, so that the pallet made from it has the volume
    // too.
    auto* volume = definition->productItemTemplate->AddComponent<platform::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {1, 1, 1};
    ProductContainer* forks = AddStack(world, "Forks", 3);
    // The body belongs to the forks while the volume belongs to the pallet they carry. Kinematic
    // means the forks stay where SetPosition puts them, with no gravity or forces acting on them.
    forks->GetGameObject().AddComponent<platform::Rigidbody>()->isKinematic = true;
    Ref<PlasticPallette> pallet = Give(*forks, *definition)->GetComponent<PlasticPallette>();
    ProductDefinition* roll = AddDefinition(world, "PlasticRoll");
    for (int i = 0; i < 4; ++i)
        Give(*pallet->Load(), *roll);
    ProductContainer* zone = AddStack(world, "Zone", 20);
    zone->GetGameObject().SetTag("DropZonePlastic");
    zone->GetTransform().SetPosition({10, 0, 0});
    auto* zoneVolume = zone->GetGameObject().AddComponent<platform::BoxCollider>();
    zoneVolume->isTrigger = true;
    zoneVolume->size = {3, 1, 3};
    test.RunFor(0.5);
    EXPECT_EQ(zone->ProductCount(), 0) << "apart, nothing happens";
    forks->GetTransform().SetPosition({10, 0, 0});
    test.RunFor(1.0);
    EXPECT_EQ(zone->ProductCount(), 4);
    EXPECT_FALSE(pallet);
    EXPECT_EQ(forks->ProductCount(), 0);
}

}  // namespace
