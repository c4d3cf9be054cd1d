/*
 * Tests the TriggerSpy helper itself, since contact tests rely on it to fail when enters and exits
 * do not pair up. The first three tests call the spy's callbacks by hand on a listener without a
 * collider, so no step is needed. The last lets the physics step deliver the contacts.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/physics/tests/physics_scene.h"

namespace platform::physics_test {
namespace {

TEST(TriggerSpy, FailsTheTestOnAnExitWithoutAnEnter) {
    PhysicsScene scene;
    BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
    TriggerSpy* spy = scene.world.CreateObject("Listener")->AddComponent<TriggerSpy>("listener");
    // EXPECT_NONFATAL_FAILURE passes only if the call raises exactly one non-fatal failure
    // containing this text, and keeps that failure from failing this test.
    EXPECT_NONFATAL_FAILURE(spy->OnTriggerExit(*pad), "'Pad' exited without an open enter");
}

TEST(TriggerSpy, FailsTheTestOnASecondEnterWhileTheContactIsOpen) {
    PhysicsScene scene;
    BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
    TriggerSpy* spy = scene.world.CreateObject("Listener")->AddComponent<TriggerSpy>("listener");
    spy->OnTriggerEnter(*pad);
    EXPECT_NONFATAL_FAILURE(spy->OnTriggerEnter(*pad), "'Pad' entered again without an exit in between");
    // The rejected second enter did not open another contact: this one exit closes it, and the
    // next has nothing left to close.
    spy->OnTriggerExit(*pad);
    EXPECT_NONFATAL_FAILURE(spy->OnTriggerExit(*pad), "exited without an open enter");
}

TEST(TriggerSpy, AcceptsAFreshEnterOnceTheContactWasForgotten) {
    PhysicsScene scene;
    BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
    TriggerSpy* spy = scene.world.CreateObject("Listener")->AddComponent<TriggerSpy>("listener");
    spy->OnTriggerEnter(*pad);
    EXPECT_TRUE(spy->IsInside(*pad));
    pad->SetEnabled(false);
    EXPECT_FALSE(spy->IsInside(*pad)) << "switching the pad off ends the contact silently";
    pad->SetEnabled(true);
    spy->OnTriggerEnter(*pad);
    EXPECT_EQ(spy->OpenCount(), 1u);
    // No exit is journalled between the two enters, so the spy must have dropped the contact
    // itself to accept the second.
    EXPECT_EQ(spy->Journal(), (std::vector<std::string>{"enter Pad", "enter Pad"}));
}

TEST(TriggerSpy, KeysContactsByItsOwnColliderSoTwoCollidersOfOneBodyMayBothEnter) {
    PhysicsScene scene;
    scene.Trigger("Pad", {0, 0, 0});
    GameObject* player = scene.world.CreateObject("Player");
    TriggerSpy* spy = player->AddComponent<TriggerSpy>("player");
    PhysicsScene::AddBody(player, false);
    scene.Box("Feet", {0, 0, 0}, glm::vec3(0.5f), false, player);
    scene.Box("Hands", {0, 0.5f, 0}, glm::vec3(0.5f), false, player);
    scene.Step(1);
    // Feet and Hands both lie inside the pad, which spans -1 to 1, and the spy on their parent
    // body hears of each.
    EXPECT_EQ(spy->Journal(), (std::vector<std::string>{"enter Pad", "enter Pad"}));
    EXPECT_EQ(spy->OpenCount(), 2u);
    // The children move along with the player, but the exits arrive only with the next step.
    player->GetTransform().SetPosition({9, 0, 0});
    scene.Step(1);
    EXPECT_EQ(spy->OpenCount(), 0u);
    EXPECT_EQ(spy->Count(ContactKind::TriggerExit, "Pad"), 2u);
}

}  // namespace
}  // namespace platform::physics_test
