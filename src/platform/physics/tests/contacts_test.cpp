/*
 * Exercises how the physics world pairs colliders, when it reports their contacts and how its
 * fixed steps run. Each test builds its own PhysicsScene, places colliders with or without bodies,
 * runs steps, and then compares the TriggerSpy journals, the step counter and the contact queries
 * with hand-worked expectations. Most table-driven tests make a fresh scene per case, so object
 * ids, step counts and journals start anew and cases cannot affect each other. Changes made
 * between steps show up as callbacks only when the next step runs, which is why state is read both
 * before and after a step.
 */
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/tests/physics_scene.h"

namespace platform::physics_test {
namespace {

using Journal = std::vector<std::string>;

// Static means a collider without a Rigidbody; the other two get one, with isKinematic telling
// them apart.
enum class Side { Static, Dynamic, Kinematic };
// What both sides of a pair should see. Trigger stands for an enter and later an exit, Collision
// for an enter alone, Nothing for no contact at all.
enum class Expect { Nothing, Trigger, Collision };

// Walks the pairing table: without a body on either side nothing is reported, one trigger plus one
// body of either kind gives a trigger contact, and two solids need at least one dynamic body. So
// kinematic against static gives a trigger contact if one side is a trigger, and nothing if both
// are solid.
TEST(Pairing, APairNeedsABodyAndSolidContactsNeedADynamicOne) {
    struct Case {
        const char* name;
        Side aSide;
        bool aTrigger;
        Side bSide;
        bool bTrigger;
        Expect expect;
    };
    const Case cases[] = {
        {"static trigger, static trigger", Side::Static, true, Side::Static, true, Expect::Nothing},
        {"static solid, static trigger", Side::Static, false, Side::Static, true, Expect::Nothing},
        {"static solid, static solid", Side::Static, false, Side::Static, false, Expect::Nothing},
        {"dynamic solid, static trigger", Side::Dynamic, false, Side::Static, true, Expect::Trigger},
        {"kinematic solid, static trigger", Side::Kinematic, false, Side::Static, true, Expect::Trigger},
        {"static solid, kinematic trigger", Side::Static, false, Side::Kinematic, true, Expect::Trigger},
        {"kinematic trigger, static trigger", Side::Kinematic, true, Side::Static, true, Expect::Trigger},
        {"dynamic trigger, kinematic trigger", Side::Dynamic, true, Side::Kinematic, true, Expect::Trigger},
        {"dynamic solid, static solid", Side::Dynamic, false, Side::Static, false, Expect::Collision},
        {"dynamic solid, kinematic solid", Side::Dynamic, false, Side::Kinematic, false, Expect::Collision},
        {"dynamic solid, dynamic solid", Side::Dynamic, false, Side::Dynamic, false, Expect::Collision},
        {"kinematic solid, static solid", Side::Kinematic, false, Side::Static, false, Expect::Nothing},
        {"kinematic solid, kinematic solid", Side::Kinematic, false, Side::Kinematic, false, Expect::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        BoxCollider* a = scene.Box("A", {0, 0, 0}, glm::vec3(1.0f), c.aTrigger);
        // The unit boxes span -0.5 to 0.5 and 0 to 1 on x, so they overlap by half a unit in every
        // case; only bodies and trigger flags decide the outcome.
        BoxCollider* b = scene.Box("B", {0.5f, 0, 0}, glm::vec3(1.0f), c.bTrigger);
        if (c.aSide != Side::Static) {
            PhysicsScene::AddBody(&a->GetGameObject(), c.aSide == Side::Kinematic);
        }
        if (c.bSide != Side::Static) {
            PhysicsScene::AddBody(&b->GetGameObject(), c.bSide == Side::Kinematic);
        }
        // Three steps rather than one, so that a contact reported again on each step would push
        // the enter counts below past 1.
        scene.Step(3);
        for (BoxCollider* self : {a, b}) {
            const TriggerSpy& spy = PhysicsScene::Spy(self);
            EXPECT_EQ(spy.Count(ContactKind::TriggerEnter), c.expect == Expect::Trigger ? 1u : 0u);
            EXPECT_EQ(spy.Count(ContactKind::CollisionEnter), c.expect == Expect::Collision ? 1u : 0u);
        }
        // The query covers solid contacts as well as triggers, so it is true for both kinds of
        // expectation.
        EXPECT_EQ(scene.physics.AreTouching(*a, *b), c.expect != Expect::Nothing);

        // Apart again: triggers exit, solid contacts end without a callback.
        b->GetTransform().SetPosition({5, 0, 0});
        // B now spans 4.5 to 5.5 on x, well clear of A, and a single step is enough to end the
        // contact.
        scene.Step(1);
        for (BoxCollider* self : {a, b}) {
            const TriggerSpy& spy = PhysicsScene::Spy(self);
            EXPECT_EQ(spy.Count(ContactKind::TriggerExit), c.expect == Expect::Trigger ? 1u : 0u);
            // The total also rules out callbacks of other kinds: enter plus exit makes 2 for a
            // trigger pair, and the lone enter makes 1 for a solid pair.
            EXPECT_EQ(spy.Records().size(), c.expect == Expect::Nothing   ? 0u
                                            : c.expect == Expect::Trigger ? 2u
                                                                          : 1u);
        }
        // Solid contacts must leave the contact list too, even though their end sends no callback.
        EXPECT_EQ(scene.physics.ContactCount(), 0u);
    }
}

// Uses positions where the axis-aligned bounds overlap but the shapes may not. From (1.2, 1.2) the
// diamond's face is (2.4 - 1.41) / 1.41, about 0.70 away, beyond the capsule's 0.4; from (0.9,
// 0.9) it is about 0.27 away, so the player enters; from (1.1, 1.1) it is about 0.56 away and the
// player stays out.
TEST(Pairing, ExactShapesDecideNotTheBoxesAroundThem) {
    struct Case {
        const char* name;
        glm::vec3 playerAt;
        bool enters;
    };
    // A pad turned 45 degrees (a diamond of half-diagonal 1.41) and a round zone of radius 1, both centred
    // at the origin; the player's capsule has radius 0.4.
    const Case cases[] = {
        {"beside the diamond's corner, inside its bounds", {1.2f, 0, 1.2f}, false},
        {"on the diamond's face", {0.9f, 0, 0.9f}, true},
        {"inside the round zone's bounds, off its surface", {1.1f, 0, 1.1f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
        pad->GetTransform().SetEulerAngles({0, 45, 0});
        // The zone overlaps the pad, but neither has a body, so those two never pair and each spy
        // hears of the player alone.
        auto* zone = scene.world.CreateObject("Zone")->AddComponent<SphereCollider>();
        zone->isTrigger = true;
        zone->radius = 1.0f;
        zone->GetGameObject().AddComponent<TriggerSpy>("Zone");
        CapsuleCollider* player = scene.Player("Player", c.playerAt);
        // The bounds must overlap in every case; otherwise a missing enter would prove nothing
        // about the exact shape test.
        ASSERT_TRUE(pad->Bounds().Intersects(player->Bounds()));
        ASSERT_TRUE(zone->Bounds().Intersects(player->Bounds()));
        scene.Step(1);
        EXPECT_EQ(PhysicsScene::Spy(pad).Count(ContactKind::TriggerEnter), c.enters ? 1u : 0u);
        // The zone's radius 1 plus the capsule's 0.4 gives the 1.4 limit. The three positions lie
        // about 1.70, 1.27 and 1.56 from the centre, so only the second enters.
        EXPECT_EQ(PhysicsScene::Spy(zone).Count(ContactKind::TriggerEnter),
                  glm::length(c.playerAt) <= 1.4f ? 1u : 0u);
    }
}

// Colliders that resolve to the same Rigidbody are one object to the pairing rules, whatever their
// trigger flags and however deep they sit below the body.
TEST(Pairing, CollidersOfOneBodyNeverPairWhereverTheySitBelowIt) {
    struct Case {
        const char* name;
        bool firstTrigger;
        bool secondTrigger;
        bool secondOnGrandchild;
    };
    // The forklift's forks against its pallet, the player against the stack it carries.
    const Case cases[] = {
        {"solid and trigger on body and child", false, true, false},
        {"two triggers on body and child", true, true, false},
        {"solid and solid on body and grandchild", false, false, true},
        {"trigger on body, solid on grandchild", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        BoxCollider* first = scene.Box("Forklift", {0, 0, 0}, glm::vec3(2.0f), c.firstTrigger);
        GameObject* body = &first->GetGameObject();
        PhysicsScene::AddBody(body, false);
        GameObject* parent = body;
        if (c.secondOnGrandchild) {
            // An object in between with neither collider nor body, so finding the second
            // collider's body means climbing more than one level.
            parent = scene.world.CreateObject("Mast", body);
        }
        // The small box spans 0 to 1 on x, inside the big one's -1 to 1, so only the shared body
        // keeps the two from touching.
        BoxCollider* second = scene.Box("Forks", {0.5f, 0, 0}, glm::vec3(1.0f), c.secondTrigger, parent);
        scene.Step(3);
        // Confirms the reason for the silence: the child resolves to the ancestor's body rather
        // than to none, which would also change how it pairs with other objects.
        EXPECT_EQ(second->AttachedRigidbody(), body->GetComponent<Rigidbody>());
        EXPECT_EQ(scene.physics.ContactCount(), 0u);
        EXPECT_TRUE(PhysicsScene::Spy(first).Records().empty());
        EXPECT_TRUE(PhysicsScene::Spy(second).Records().empty());
    }
}

// One contact is told to three objects: the pad, the child that holds the touching collider, and
// the object that holds the child's body. The pad hears the name of the child, not of the body's
// object.
TEST(Delivery, CallbacksReachEachSidesOwnObjectAndItsBodysObject) {
    struct Case {
        const char* name;
        bool kinematic;
        bool childIsTrigger;
    };
    // The player's feet (solid child of a dynamic body) on a pad; a car's sensor (trigger child of a
    // kinematic, path-driven body) at a pump.
    const Case cases[] = {{"player feet on a pad", false, false}, {"car sensor at a pump", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
        GameObject* mover = scene.world.CreateObject("Mover");
        // The mover has a spy but no collider, so what it records can only have come through its
        // body.
        mover->AddComponent<TriggerSpy>("Mover");
        PhysicsScene::AddBody(mover, c.kinematic);
        BoxCollider* child = scene.Box("Child", {0, 0, 0}, glm::vec3(1.0f), c.childIsTrigger, mover);
        scene.Step(1);
        EXPECT_EQ(PhysicsScene::Spy(pad).Journal(), Journal{"enter Child"});
        EXPECT_EQ(PhysicsScene::Spy(child).Journal(), Journal{"enter Pad"});
        EXPECT_EQ(PhysicsScene::Spy(mover).Journal(), Journal{"enter Pad"});
        EXPECT_EQ(PhysicsScene::Spy(mover).Records()[0].self, child)
            << "the body learns which collider touched";

        // Only the body's object is moved; the child goes along as part of the hierarchy, and the
        // exit must reach the same three listeners as the enter did.
        mover->GetTransform().SetPosition({10, 0, 0});
        scene.Step(1);
        // The parentheses around a journal of several entries are needed: the preprocessor would
        // otherwise split the macro argument at the commas between the braces.
        EXPECT_EQ(PhysicsScene::Spy(pad).Journal(), (Journal{"enter Child", "exit Child"}));
        EXPECT_EQ(PhysicsScene::Spy(child).Journal(), (Journal{"enter Pad", "exit Pad"}));
        EXPECT_EQ(PhysicsScene::Spy(mover).Journal(), (Journal{"enter Pad", "exit Pad"}));
    }
}

// Two spies share the pad's object. The enabled one still hears the enter, so the silence of the
// other comes from its own switch and not from a missing contact.
TEST(Delivery, SkipsComponentsThatAreSwitchedOff) {
    PhysicsScene scene;
    BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
    auto* quiet = pad->GetGameObject().AddComponent<TriggerSpy>("quiet");
    quiet->SetEnabled(false);
    scene.Player("Player", {0, 0, 0});
    scene.Step(1);
    EXPECT_EQ(PhysicsScene::Spy(pad).Count(ContactKind::TriggerEnter), 1u);
    EXPECT_TRUE(quiet->Records().empty());
}

// The player stands in the pad's volume; `hide` keeps the contact from existing, `reveal` makes it appear.
struct Appearance {
    const char* name;
    std::function<void(PhysicsScene&, BoxCollider& pad, CapsuleCollider& player)> hide;
    std::function<void(PhysicsScene&, BoxCollider& pad, CapsuleCollider& player)> reveal;
};

// However an overlap comes about, by switching on, teleporting or changing parent, it must be
// reported once, at the first step after the change. Hiding happens before any step has run, so
// the starting pose leaves no earlier enter behind.
TEST(Enter, AnOverlapThatAppearsEntersAtTheNextStepAndOnlyThen) {
    const Appearance cases[] = {
        {"pad object activated",
         [](PhysicsScene&, BoxCollider& pad, CapsuleCollider&) { pad.GetGameObject().SetActive(false); },
         [](PhysicsScene&, BoxCollider& pad, CapsuleCollider&) { pad.GetGameObject().SetActive(true); }},
        {"pad collider enabled after a scale-in",
         [](PhysicsScene&, BoxCollider& pad, CapsuleCollider&) { pad.SetEnabled(false); },
         [](PhysicsScene&, BoxCollider& pad, CapsuleCollider&) { pad.SetEnabled(true); }},
        {"player activated",
         [](PhysicsScene&, BoxCollider&, CapsuleCollider& player) {
             player.GetGameObject().SetActive(false);
         },
         [](PhysicsScene&, BoxCollider&, CapsuleCollider& player) {
             player.GetGameObject().SetActive(true);
         }},
        {"player teleported in",
         [](PhysicsScene&, BoxCollider&, CapsuleCollider& player) {
             player.GetTransform().SetPosition({20, 0, 0});
         },
         [](PhysicsScene&, BoxCollider&, CapsuleCollider& player) {
             player.GetTransform().SetPosition({0, 0, 0});
         }},
        {"pad teleported onto the player",
         [](PhysicsScene&, BoxCollider& pad, CapsuleCollider&) {
             pad.GetTransform().SetPosition({0, 0, 30});
         },
         [](PhysicsScene&, BoxCollider& pad, CapsuleCollider&) {
             pad.GetTransform().SetPosition({0, 0, 0});
         }},
        {"carried crate moved into the player's body",
         [](PhysicsScene& scene, BoxCollider&, CapsuleCollider& player) {
             player.GetTransform().SetPosition({20, 0, 0});
             // The crate already lies inside the pad, spanning 0.25 to 0.75 on x, but neither of
             // them has a body, so they do not pair yet.
             scene.Box("Crate", {0.5f, 0, 0}, glm::vec3(0.5f), false);
         },
         [](PhysicsScene& scene, BoxCollider&, CapsuleCollider& player) {
             // Joining the player's hierarchy gives the crate a body, which makes the pair valid.
             // The crate keeps its world position, so it is the one to enter while the player
             // itself stays at x 20.
             scene.world.Find("Crate")->SetParent(&player.GetGameObject());
         }},
    };
    for (const Appearance& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
        CapsuleCollider* player = scene.Player("Player", {0, 0, 0});
        c.hide(scene, *pad, *player);
        scene.Step(3);
        const TriggerSpy& spy = PhysicsScene::Spy(pad);
        // If the overlap were already known here, the reveal below would test nothing.
        ASSERT_TRUE(spy.Records().empty());

        c.reveal(scene, *pad, *player);
        EXPECT_TRUE(spy.Records().empty()) << "nothing is reported inside the call";
        // Read after the reveal, so the check on the recorded step shows that the enter belongs to
        // the very next step and not to a later one.
        const uint64_t stepBefore = scene.physics.StepCount();
        scene.Step(1);
        ASSERT_EQ(spy.Count(ContactKind::TriggerEnter), 1u);
        EXPECT_EQ(spy.Records()[0].step, stepBefore + 1);
        scene.Step(3);
        EXPECT_EQ(spy.Records().size(), 1u) << "a standing overlap enters once";
    }
}

// An object created from a template must take part in the next step like any other, even though
// the player it appears on has not moved.
TEST(Enter, APadInstantiatedOverAStandingPlayerEntersAtTheNextStep) {
    PhysicsScene scene;
    scene.Player("Player", {3, 0, 4});
    auto padTemplate = GameObject::CreateTemplate("Pad");
    auto* box = padTemplate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(2.0f);
    padTemplate->AddComponent<TriggerSpy>("Pad");
    scene.Step(2);

    // glm::quat takes w first, so this is the identity rotation. The pad lands exactly on the
    // player.
    GameObject* pad = scene.world.Instantiate(*padTemplate, {3, 0, 4}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pad->GetComponent<BoxCollider>()->isTrigger) << "registered fields are copied";
    const uint64_t stepBefore = scene.physics.StepCount();
    scene.Step(1);
    const TriggerSpy& spy = PhysicsScene::Spy(pad);
    ASSERT_EQ(spy.Journal(), Journal{"enter Player"});
    EXPECT_EQ(spy.Records()[0].step, stepBefore + 1);
}

// One way to make the physics drop a contact by something other than moving the shapes apart, with
// the way back where there is one.
struct Forgetting {
    const char* name;
    std::function<void(PhysicsScene&, BoxCollider& pad, BoxCollider& feet)> forget;
    // Empty when there is no way back (destroyed).
    std::function<void(PhysicsScene&, BoxCollider& pad, BoxCollider& feet)> restore;
    // Restores without a step in between, so the contact must already be dropped by the call
    // itself and not by a step that notices the change.
    bool sameFrame = false;
};

// Moving apart gives an exit, but disabling, deactivating, reparenting or destroying drops the
// contact silently. After the way back, the next step must report a new enter, so listeners see
// two enters with no exit between them.
TEST(Exit, ForgettingAContactGivesNoExitAndComingBackGivesAFreshEnter) {
    const auto padObject = [](BoxCollider& pad) { return &pad.GetGameObject(); };
    const Forgetting cases[] = {
        {"pad collider disabled",
         [](PhysicsScene&, BoxCollider& pad, BoxCollider&) { pad.SetEnabled(false); },
         [](PhysicsScene&, BoxCollider& pad, BoxCollider&) { pad.SetEnabled(true); }},
        {"pad collider disabled and enabled between two steps",
         [](PhysicsScene&, BoxCollider& pad, BoxCollider&) { pad.SetEnabled(false); },
         [](PhysicsScene&, BoxCollider& pad, BoxCollider&) { pad.SetEnabled(true); }, true},
        {"feet collider disabled",
         [](PhysicsScene&, BoxCollider&, BoxCollider& feet) { feet.SetEnabled(false); },
         [](PhysicsScene&, BoxCollider&, BoxCollider& feet) { feet.SetEnabled(true); }},
        {"pad object deactivated",
         [&](PhysicsScene&, BoxCollider& pad, BoxCollider&) { padObject(pad)->SetActive(false); },
         [&](PhysicsScene&, BoxCollider& pad, BoxCollider&) { padObject(pad)->SetActive(true); }},
        {"player deactivated",
         [](PhysicsScene& scene, BoxCollider&, BoxCollider&) {
             scene.world.Find("Player")->SetActive(false);
         },
         [](PhysicsScene&, BoxCollider&, BoxCollider& feet) {
             feet.GetGameObject().Parent()->SetActive(true);
         }},
        {"feet moved out of the body",
         [](PhysicsScene&, BoxCollider&, BoxCollider& feet) { feet.GetGameObject().SetParent(nullptr); },
         [](PhysicsScene& scene, BoxCollider&, BoxCollider& feet) {
             feet.GetGameObject().SetParent(scene.world.Find("Player"));
         }},
        {"feet moved to another body",
         [](PhysicsScene& scene, BoxCollider&, BoxCollider& feet) {
             GameObject* forklift = scene.world.CreateObject("Forklift");
             PhysicsScene::AddBody(forklift, true);
             feet.GetGameObject().SetParent(forklift);
             // The feet take the forklift's body and go along to x 40. Had the forklift stayed at
             // the origin, the feet would still stand on the pad and enter again as part of the
             // new body.
             forklift->GetTransform().SetPosition({40, 0, 0});
         },
         [](PhysicsScene& scene, BoxCollider&, BoxCollider& feet) {
             // Passing false keeps the local pose, which is still the origin, so the feet return
             // to the pad with the parent. Keeping the world pose would leave them at x 40.
             feet.GetGameObject().SetParent(scene.world.Find("Player"), false);
         }},
        {"pad object destroyed",
         [&](PhysicsScene& scene, BoxCollider& pad, BoxCollider&) { scene.world.Destroy(padObject(pad)); },
         nullptr},
        {"pad collider component destroyed",
         [](PhysicsScene& scene, BoxCollider& pad, BoxCollider&) { scene.world.Destroy(&pad); }, nullptr},
    };
    for (const Forgetting& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        BoxCollider* padCollider = scene.Trigger("Pad", {0, 0, 0});
        GameObject* player = scene.world.CreateObject("Player");
        player->AddComponent<TriggerSpy>("Player");
        PhysicsScene::AddBody(player, false);
        BoxCollider* feet = scene.Box("Feet", {0, 0, 0}, glm::vec3(1.0f), false, player);
        scene.Step(2);
        // A Ref because two cases destroy something on the pad: it turns null when the spy goes
        // with its object, while destroying only the collider leaves the spy to be checked. The
        // player outlives every case, so a plain reference does for its spy.
        const Ref<TriggerSpy> padSpy(&PhysicsScene::Spy(padCollider));
        TriggerSpy& playerSpy = PhysicsScene::Spy(player);
        ASSERT_EQ(playerSpy.Journal(), Journal{"enter Pad"});

        c.forget(scene, *padCollider, *feet);
        if (!c.sameFrame) {
            scene.Step(3);
        }
        EXPECT_EQ(playerSpy.Count(ContactKind::TriggerExit), 0u);
        EXPECT_EQ(PhysicsScene::Spy(feet).Count(ContactKind::TriggerExit), 0u);
        if (padSpy) {
            EXPECT_EQ(padSpy->Count(ContactKind::TriggerExit), 0u);
        }
        if (!c.restore) {
            // With no way back the case ends here, before padCollider is used again, as it may
            // point to a destroyed component.
            EXPECT_EQ(scene.physics.ContactCount(), 0u);
            continue;
        }
        // In the case without a step in between, this shows that the contact is gone as soon as
        // the collider is disabled.
        EXPECT_FALSE(scene.physics.AreTouching(*padCollider, *feet));

        c.restore(scene, *padCollider, *feet);
        const uint64_t stepBefore = scene.physics.StepCount();
        scene.Step(1);
        // The spies fail the test themselves if this second enter were a repeat of a still-open contact.
        EXPECT_EQ(playerSpy.Journal(), (Journal{"enter Pad", "enter Pad"}));
        EXPECT_EQ(playerSpy.Records().back().step, stepBefore + 1);
        EXPECT_EQ(padSpy->Journal(), (Journal{"enter Feet", "enter Feet"}));
        EXPECT_TRUE(padSpy->IsInside(*feet));
        scene.Step(2);
        // Two further steps add nothing, so the renewed contact is again a standing one.
        EXPECT_EQ(padSpy->Records().size(), 2u);
    }
}

TEST(Order, ExitsComeBeforeEntersWithinOneStep) {
    PhysicsScene scene;
    // Ids by creation: PadA < PadB < Player, so enter(PadA, Player) sorts before exit(PadB, Player).
    scene.Trigger("PadA", {10, 0, 0});
    scene.Trigger("PadB", {0, 0, 0});
    CapsuleCollider* player = scene.Player("Player", {0, 0, 0});
    scene.Step(1);
    ASSERT_EQ(PhysicsScene::Spy(player).Journal(), Journal{"enter PadB"});
    // A single teleport ends one overlap and begins the other, so both callbacks fall into the
    // same step and their order can be compared.
    player->GetTransform().SetPosition({10, 0, 0});
    scene.Step(1);
    EXPECT_EQ(PhysicsScene::Spy(player).Journal(), (Journal{"enter PadB", "exit PadB", "enter PadA"}));
}

// Handlers see contacts in the order the colliders were created, so the outcome does not depend on
// where things stand. The player is created between the pads, which makes it the later side of two
// pairs and the earlier side of the other two.
TEST(Order, ContactsOfOneStepArriveInColliderCreationOrderNotInSpaceOrder) {
    PhysicsScene scene;
    // Created east to west: a sweep along x meets them in the opposite order.
    scene.Trigger("First", {0.6f, 0, 0});
    scene.Trigger("Second", {0.3f, 0, 0});
    CapsuleCollider* player = scene.Player("Player", {20, 0, 0});
    scene.Trigger("Third", {0.0f, 0, 0});
    scene.Trigger("Fourth", {-0.3f, 0, 0});
    scene.Step(1);
    // With half-size 1 the pads begin at -0.4, -0.7, -1.0 and -1.3 on x and all cover the origin,
    // so the four enters come from one step.
    player->GetTransform().SetPosition({0, 0, 0});
    scene.Step(1);
    EXPECT_EQ(PhysicsScene::Spy(player).Journal(),
              (Journal{"enter First", "enter Second", "enter Third", "enter Fourth"}));
    player->GetTransform().SetPosition({20, 0, 0});
    scene.Step(1);
    EXPECT_EQ(PhysicsScene::Spy(player).Journal(),
              (Journal{"enter First", "enter Second", "enter Third", "enter Fourth", "exit First",
                       "exit Second", "exit Third", "exit Fourth"}));
}

// Acts on the first enter it receives.
class OnEnter : public Component {
public:
    // Runs on each enter while it is set; an action that should act only once can look at `calls`.
    std::function<void(OnEnter&, Collider&)> action;
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        // Counted before the action runs, so the action sees 1 on the first enter.
        ++calls;
        // A copy: the action may destroy this component, and the member with it, while it runs.
        const std::function<void(OnEnter&, Collider&)> run = action;
        // Calling an empty std::function would throw, so a component without an action just
        // counts.
        if (run) {
            run(*this, other);
        }
    }
};

// The first handler throws the player out of both pads, yet the second pad still gets its enter,
// because the step's contacts were settled before the first handler ran. The new position counts
// only in the next step, which gives both pads their exit.
TEST(Order, HandlersRunAfterDetectionSoMovingThePlayerDoesNotHideLaterEnters) {
    PhysicsScene scene;
    BoxCollider* first = scene.Trigger("First", {0, 0, 0});
    BoxCollider* second = scene.Trigger("Second", {0.5f, 0, 0});
    scene.Player("Player", {0, 0, 0});
    first->GetGameObject().AddComponent<OnEnter>()->action = [](OnEnter&, Collider& other) {
        other.GetTransform().SetPosition({50, 0, 0});
    };
    scene.Step(1);
    EXPECT_EQ(PhysicsScene::Spy(second).Journal(), Journal{"enter Player"});
    scene.Step(1);
    EXPECT_EQ(PhysicsScene::Spy(first).Journal(), (Journal{"enter Player", "exit Player"}));
    EXPECT_EQ(PhysicsScene::Spy(second).Journal(), (Journal{"enter Player", "exit Player"}));
}

// Disabling a collider inside a handler drops its contacts that are still waiting for delivery, on
// both sides: neither the second pad nor the player hears of that pair. Moving away, by contrast,
// leaves queued callbacks in place.
TEST(Order, AColliderSwitchedOffByAnEarlierHandlerGetsNoQueuedCallbacks) {
    PhysicsScene scene;
    BoxCollider* first = scene.Trigger("First", {0, 0, 0});
    BoxCollider* second = scene.Trigger("Second", {0.5f, 0, 0});
    CapsuleCollider* player = scene.Player("Player", {0, 0, 0});
    // The first pad was created earlier, so its handler runs while the second pad's enter is still
    // queued.
    first->GetGameObject().AddComponent<OnEnter>()->action = [second](OnEnter& self, Collider&) {
        if (self.calls == 1) {
            second->SetEnabled(false);
        }
    };
    scene.Step(1);
    EXPECT_TRUE(PhysicsScene::Spy(second).Records().empty());
    EXPECT_EQ(PhysicsScene::Spy(player).Journal(), Journal{"enter First"});
    // The dropped enter is not lost for good: the overlap still stands, so switching the pad on
    // again makes it enter at the next step.
    second->SetEnabled(true);
    scene.Step(1);
    EXPECT_EQ(PhysicsScene::Spy(second).Journal(), Journal{"enter Player"});
    EXPECT_EQ(PhysicsScene::Spy(player).Journal(), (Journal{"enter First", "enter Second"}));
}

// Handlers may remove objects that the current delivery still refers to. Destroyed objects live on
// until the step is over, whereas unloading the scene removes everything at once, including the
// component whose handler is running.
TEST(Order, AHandlerMayDestroyTheOtherSideOrTheWholeSceneInsideTheCallback) {
    struct Case {
        const char* name;
        std::function<void(OnEnter&, Collider&)> action;
        // Destruction waits for the end of the step, so the rest of the step's callbacks still arrive.
        bool otherPadStillEnters;
    };
    const Case cases[] = {
        {"destroy the other object",
         [](OnEnter& self, Collider& other) { self.GetWorld()->Destroy(&other.GetGameObject()); }, true},
        {"destroy the other collider and make a new pad",
         [](OnEnter& self, Collider& other) {
             self.GetWorld()->Destroy(&other);
             GameObject* pad = self.GetWorld()->CreateObject("Late");
             // This runs for the feet and again for the hands, so two new pads appear during
             // delivery. They stay without contacts, since the player's colliders are being
             // destroyed and the other pads have no body.
             pad->AddComponent<BoxCollider>()->isTrigger = true;
         },
         true},
        {"unload the scene at once", [](OnEnter& self, Collider&) { self.GetWorld()->UnloadScene(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
        // Held through a Ref, because the unload case destroys this spy during the step and the
        // checks below need to see that it is gone.
        const Ref<TriggerSpy> otherSpy(&PhysicsScene::Spy(scene.Trigger("Other", {0.5f, 0, 0})));
        GameObject* player = scene.world.CreateObject("Player");
        PhysicsScene::AddBody(player, false);
        scene.Box("Feet", {0, 0, 0}, glm::vec3(1.0f), false, player);
        // Spanning 0.5 to 1.5 on y, the hands reach into both pads along with the feet. The first
        // callback therefore has others queued behind it when the action runs.
        scene.Box("Hands", {0, 1, 0}, glm::vec3(1.0f), false, player);
        pad->GetGameObject().AddComponent<OnEnter>()->action = c.action;
        scene.Step(1);
        if (c.otherPadStillEnters) {
            EXPECT_EQ(otherSpy->Journal(), (Journal{"enter Feet", "enter Hands"}));
        } else {
            EXPECT_FALSE(otherSpy);
        }
        scene.Step(5);
        // Later steps must neither keep a contact with a destroyed collider nor send a late exit
        // for it.
        EXPECT_EQ(scene.physics.ContactCount(), 0u);
        if (otherSpy) {
            EXPECT_EQ(otherSpy->Count(ContactKind::TriggerExit), 0u);
        }
    }
}

// With time stopped, frames still run but no physics step does, so a teleport onto the pad stays
// unreported and the velocity does not move the player. It all takes effect once time runs again.
TEST(Steps, TimeScaleZeroRunsNoStepsSoNothingMovesOrEnters) {
    PhysicsScene scene;
    BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
    CapsuleCollider* player = scene.Player("Player", {5, 0, 0});
    scene.Step(1);
    scene.world.GetClock().SetTimeScale(0.0f);
    player->GetTransform().SetPosition({0, 0, 0});
    player->GetComponent<Rigidbody>()->velocity = {1, 0, 0};
    const uint64_t steps = scene.physics.StepCount();
    scene.Step(30);
    EXPECT_EQ(scene.physics.StepCount(), steps);
    EXPECT_EQ(player->GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_TRUE(PhysicsScene::Spy(pad).Records().empty());

    scene.world.GetClock().SetTimeScale(1.0f);
    scene.Step(1);
    // One step and not 31: the frames that passed while time stood still leave no steps to catch
    // up on.
    EXPECT_EQ(scene.physics.StepCount(), steps + 1);
    EXPECT_EQ(PhysicsScene::Spy(pad).Journal(), Journal{"enter Player"});
}

TEST(Steps, StepsFollowTheFixedRateWhateverTheFrameLength) {
    // 1/60 s frames are the frame test's own case; these are the lengths that do not divide a step evenly
    // or hold several steps. Steps are 1/50 s, so a second holds 50 of them whatever the frame length.
    struct Case {
        double frameSeconds;
        // Frames too short to fill a step even when added up. At 1/144 s, two frames make 0.0139 s
        // and the third reaches 0.0208 s, past the 0.02 s step.
        int framesBeforeTheFirstStep;
        // A long frame runs several steps at once: 0.1 s holds five. A 1/30 s frame runs one and
        // leaves 0.0133 s over for the next.
        uint64_t stepsOfTheFirstFrameWithAny;
    };
    const Case cases[] = {{1.0 / 30.0, 0, 1}, {1.0 / 144.0, 2, 1}, {0.1, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        PhysicsScene scene;
        scene.test.SetFrameSeconds(c.frameSeconds);
        scene.test.RunFrames(c.framesBeforeTheFirstStep);
        EXPECT_EQ(scene.physics.StepCount(), 0u);
        scene.test.RunFrames(1);
        EXPECT_EQ(scene.physics.StepCount(), c.stepsOfTheFirstFrameWithAny);
        // Runs what is left of the first second, for instance 141 more frames at 1/144 s. The
        // total of 50 shows that the remainders carry over between frames instead of being lost.
        scene.test.RunFor(1.0 - c.frameSeconds * (c.framesBeforeTheFirstStep + 1));
        EXPECT_EQ(scene.physics.StepCount(), 50u);
    }
}

// Standing colliders keep their world shapes between steps; every way their shape can change is seen at
// the next step, with a collider that stood still for a while before.
TEST(Enter, AStandingColliderIsMetWhereverItsPoseOrSizeTakesIt) {
    struct Case {
        const char* name;
        std::function<Collider*(PhysicsScene&, GameObject& holder)> build;
        std::function<void(Collider&, GameObject& holder)> change;
    };
    const Case cases[] = {
        {"box grown",
         [](PhysicsScene& scene, GameObject&) {
             return scene.Trigger("Pad", {3, 0, 0});
         },
         [](Collider& pad, GameObject&) {
             // Writes the public field directly, with no setter to announce the change. The box
             // then spans 0 to 6 on x and reaches the player at the origin.
             static_cast<BoxCollider&>(pad).size = {6, 2, 2};
         }},
        {"box centre moved",
         [](PhysicsScene& scene, GameObject&) {
             return scene.Trigger("Pad", {3, 0, 0});
         },
         [](Collider& pad, GameObject&) {
             static_cast<BoxCollider&>(pad).center = {-3, 0, 0};
         }},
        {"parent moved",
         [](PhysicsScene& scene, GameObject& holder) {
             return scene.Box("Pad", {3, 0, 0}, glm::vec3(2.0f), true, &holder);
         },
         [](Collider&, GameObject& holder) {
             holder.GetTransform().SetPosition({-3, 0, 0});
         }},
        {"parent scaled",
         [](PhysicsScene& scene, GameObject& holder) {
             return scene.Box("Pad", {3, 0, 0}, glm::vec3(2.0f), true, &holder);
         },
         [](Collider&, GameObject& holder) { holder.GetTransform().SetLocalScale(glm::vec3(0.1f)); }},
        {"moved under another parent",
         [](PhysicsScene& scene, GameObject& holder) {
             holder.GetTransform().SetPosition({-3, 0, 0});
             return scene.Trigger("Pad", {3, 0, 0});
         },
         [](Collider& pad, GameObject& holder) { pad.GetGameObject().SetParent(&holder, false); }},
        {"sphere grown",
         [](PhysicsScene& scene, GameObject&) {
             GameObject* object = scene.world.CreateObject("Pad");
             object->GetTransform().SetPosition({3, 0, 0});
             auto* sphere = object->AddComponent<SphereCollider>();
             sphere->isTrigger = true;
             object->AddComponent<TriggerSpy>("Pad");
             return static_cast<Collider*>(sphere);
         },
         [](Collider& pad, GameObject&) { static_cast<SphereCollider&>(pad).radius = 3.0f; }},
        {"capsule laid along x",
         [](PhysicsScene& scene, GameObject&) {
             GameObject* object = scene.world.CreateObject("Pad");
             object->GetTransform().SetPosition({3, 0, 0});
             auto* capsule = object->AddComponent<CapsuleCollider>();
             capsule->height = 6.0f;
             capsule->isTrigger = true;
             object->AddComponent<TriggerSpy>("Pad");
             return static_cast<Collider*>(capsule);
         },
         [](Collider& pad, GameObject&) { static_cast<CapsuleCollider&>(pad).direction = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        GameObject* holder = scene.world.CreateObject("Holder");
        Collider* pad = c.build(scene, *holder);
        scene.Player("Player", {0, 0, 0});
        // Lets the pad stand still for several steps before the change, so that its kept shape is
        // the one that has to be refreshed.
        scene.Step(3);
        const TriggerSpy& spy = PhysicsScene::Spy(pad);
        ASSERT_TRUE(spy.Records().empty());
        c.change(*pad, *holder);
        scene.Step(1);
        EXPECT_EQ(spy.Journal(), Journal{"enter Player"});
    }
}

// The player stands still throughout, so only the swap of pads can cause the new enter. The old
// pad is destroyed rather than left, so no exit appears in the journal.
TEST(Enter, APadReplacedWhileNothingMovesEntersAndTheOldOneIsGone) {
    PhysicsScene scene;
    BoxCollider* old = scene.Trigger("Old", {0, 0, 0});
    CapsuleCollider* player = scene.Player("Player", {0, 0, 0});
    scene.Step(3);
    ASSERT_EQ(PhysicsScene::Spy(player).Journal(), Journal{"enter Old"});
    // The new pad may well take the old one's memory; standing still must not make it look the same.
    scene.world.Destroy(&old->GetGameObject());
    scene.Step(1);
    BoxCollider* replacement = scene.Trigger("New", {0, 0, 0});
    scene.Step(3);
    EXPECT_EQ(PhysicsScene::Spy(player).Journal(), (Journal{"enter Old", "enter New"}));
    EXPECT_TRUE(scene.physics.AreTouching(*replacement, *player));
    EXPECT_EQ(scene.physics.ContactCount(), 1u);
}

// A query between steps must not use up the news that a collider has moved: the following step
// still has to compare the pad with the player, who stayed in place.
TEST(Enter, APadMovedAndSeenByARayBeforeTheStepStillEnters) {
    PhysicsScene scene;
    BoxCollider* pad = scene.Trigger("Pad", {5, 0, 0});
    CapsuleCollider* player = scene.Player("Player", {0, 0, 0});
    scene.Step(3);
    ASSERT_TRUE(PhysicsScene::Spy(player).Records().empty());
    // The ray places the pad where it now stands before the step does, as the cars' look-ahead does.
    pad->GetTransform().SetPosition({0, 0, 0});
    std::vector<RaycastHit> hits;
    scene.physics.RaycastAll({0, 0, -10}, {0, 0, 1}, 100.0f, hits);
    ASSERT_FALSE(hits.empty());
    scene.Step(1);
    EXPECT_EQ(PhysicsScene::Spy(player).Journal(), Journal{"enter Pad"});
}

// The broad phase only narrows the search: on crowded yards of every kind of collider, the pairs it
// finds are exactly those a test of every pair against the pairing rules finds.
TEST(Pairing, TheSweepFindsWhatTestingEveryPairFinds) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        PhysicsScene scene;
        // The engine's numbers are fixed per seed, but how the distributions turn them into floats
        // is up to the standard library. Layouts may thus differ between platforms, so the
        // expected pairs are computed and not written down.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> place(-8.0f, 8.0f);
        std::uniform_real_distribution<float> extent(0.3f, 4.0f);
        std::vector<Collider*> colliders;
        for (int i = 0; i < 60; ++i) {
            const std::string name = "C" + std::to_string(i);
            const glm::vec3 at(place(random), 0.0f, place(random));
            switch (i % 4) {
                case 0:
                    colliders.push_back(scene.Box(name, at, {extent(random), 2.0f, extent(random)}, true));
                    break;
                case 1:
                    colliders.push_back(scene.Box(name, at, {extent(random), 2.0f, extent(random)}, false));
                    break;
                case 2:
                    colliders.push_back(scene.Player(name, at));
                    break;
                default: {
                    BoxCollider* car =
                        scene.Box(name, at, {extent(random), 1.0f, extent(random)}, i % 8 == 3);
                    PhysicsScene::AddBody(&car->GetGameObject(), true);
                    colliders.push_back(car);
                }
            }
        }
        // Worked out before the step, straight from the current fields and transforms, so it does
        // not depend on any shapes the step keeps.
        std::vector<std::pair<Collider*, Collider*>> expected;
        for (size_t a = 0; a < colliders.size(); ++a) {
            for (size_t b = a + 1; b < colliders.size(); ++b) {
                Collider* p = colliders[a];
                Collider* q = colliders[b];
                Rigidbody* pBody = p->AttachedRigidbody();
                Rigidbody* qBody = q->AttachedRigidbody();
                const bool pDynamic = pBody && !pBody->isKinematic;
                const bool qDynamic = qBody && !qBody->isKinematic;
                // The pairing rules in full: at least one body, not the same body on both sides,
                // and either a trigger or a dynamic body among them. The shape test comes last, so
                // it runs only for pairs that may touch at all.
                if ((pBody || qBody) && pBody != qBody &&
                    (p->isTrigger || q->isTrigger || pDynamic || qDynamic) &&
                    Overlaps(p->ComputeWorldShape(), q->ComputeWorldShape())) {
                    expected.emplace_back(p, q);
                }
            }
        }
        scene.Step(1);
        // The equal count together with the check of each pair below proves both directions: no
        // expected pair is missing and no extra one was found.
        EXPECT_EQ(scene.physics.ContactCount(), expected.size());
        for (const auto& [p, q] : expected) {
            EXPECT_TRUE(scene.physics.AreTouching(*p, *q))
                << p->GetGameObject().Name() << " and " << q->GetGameObject().Name();
        }
        // Guards against a layout so sparse that finding nothing would pass.
        EXPECT_GT(expected.size(), 10u) << "a crowded yard";
    }
}

// Bad values must neither stop the other colliders from working nor flood the log. The NaN box is
// left out of contacts, while the capsule with an impossible axis still takes part.
TEST(BadData, NonFiniteCollidersAreLeftOutAndReportedOnce) {
    PhysicsScene scene;
    BoxCollider* pad = scene.Trigger("Pad", {0, 0, 0});
    CapsuleCollider* player = scene.Player("Player", {0, 0, 0});
    BoxCollider* broken = scene.Box("Broken", {0, 0, 0}, glm::vec3(1.0f), true);
    // The box sits on the player and would otherwise enter as a trigger, so its empty journal
    // comes from the NaN alone.
    broken->size = {1.0f, std::nanf(""), 1.0f};
    player->direction = 7;
    scene.Step(5);
    EXPECT_EQ(PhysicsScene::Spy(pad).Journal(), Journal{"enter Player"}) << "a bad axis reads as y";
    EXPECT_TRUE(PhysicsScene::Spy(broken).Records().empty());
    // One message for each bad collider after five steps, so the report is not repeated while the
    // value stays bad.
    EXPECT_EQ(scene.test.LogCount("[PHYSICS] BoxCollider on 'Broken'"), 1u);
    EXPECT_EQ(scene.test.LogCount("[PHYSICS] CapsuleCollider on 'Player': direction 7"), 1u);
}

}  // namespace
}  // namespace platform::physics_test
