/*
 * Runs waiting lines of walking actors in a simulated world and checks where each one ends up, who
 * stands at the head and when the head may be taken. A test adds workers to a queue, steps the
 * world until the queue marks them settled, and compares their places with slots computed as the
 * queue's position plus index times step. Actors added together are ordered by the way they have
 * left, so tests that need a known order wait for one arrival before adding the next. The last
 * test uses a path in place of the fixed step.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "actors/actor_queue.h"
#include "actors/actor_queue_path.h"
#include "actors_test_support.h"
#include "platform/navigation/spline_path.h"
#include "platform/scene/routines/routine.h"

namespace {

using actors_test::ActorsTest;
using platform::GameObject;

struct ActorQueueTest : ActorsTest {
    /// A straight queue at `position` with one unit between slots along +z of the queue.
    ActorQueue* AddQueue(glm::vec3 position = {0, 0, 0}, int capacity = -1) {
        GameObject* object = world.CreateObject("Queue");
        Place(*object, position);
        auto* queue = object->AddComponent<ActorQueue>();
        queue->capacity = capacity;
        queue->arangeOffset = {0, 0, 1};
        return queue;
    }
    // Looks the actor up in the queue's own state list. An actor the queue does not list counts as
    // not settled, so this can serve as a wait condition straight after Add.
    bool Settled(ActorQueue& queue, const ActorBase* actor) {
        for (const auto& [who, settled] : queue.actorStates) {
            if (who.Get() == actor)
                return settled;
        }
        return false;
    }
    /// The forward direction of the actor in the plane.
    static glm::vec3 Facing(const ActorBase& actor) {
        glm::vec3 forward = actor.GetTransform().Forward();
        // Dropping the height before normalising leaves only the turn about the vertical axis. An
        // actor looking straight up or down would leave a zero vector, which cannot be normalised.
        forward.y = 0.0f;
        return glm::normalize(forward);
    }
};

TEST_F(ActorQueueTest, PullingAnEmptyQueueGivesNoneAndChangesNothing) {
    ActorQueue* queue = AddQueue();
    EXPECT_EQ(queue->Pull(), nullptr);
    EXPECT_FALSE(queue->CanPull(true));
    EXPECT_FALSE(queue->CanPull(false));
    // A pull that finds nobody must not start the reordering, as there is no one to move up.
    EXPECT_FALSE(queue->reorderRoutine.IsRunning());
}

TEST_F(ActorQueueTest, ThreeArrivalsSettleOneStepApartAtFloorHeightFacingTheHead) {
    GameObject* holder = world.CreateObject("Holder");
    holder->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ActorQueue* queue = AddQueue({2, 0, 2});
    // Parenting comes before the step is read, because the expected slots below are built from the
    // queue's final transform.
    queue->GetTransform().SetParent(&holder->GetTransform());
    // In the queue's space +z, which the turn makes world +x.
    const glm::vec3 step = queue->GetTransform().TransformVector(queue->arangeOffset);
    std::vector<Actor*> line;
    // Waiting for each actor to settle fixes the order, as nobody else is on the way when the next
    // one joins. They start at height 2, so the height check below shows that the walk brought
    // them down to the floor.
    for (int i = 0; i < 3; ++i) {
        Actor* actor =
            AddWorker("Customer" + std::to_string(i), {-6.0f, 2.0f, -4.0f + static_cast<float>(i)});
        line.push_back(actor);
        queue->Add(actor);
        ASSERT_TRUE(test.RunUntil([&] { return Settled(*queue, actor); }, 10.0)) << i;
    }
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at = line[static_cast<size_t>(i)]->GetTransform().Position();
        const glm::vec3 slot = glm::vec3(2, 0, 2) + step * static_cast<float>(i);
        // Apart measures in the ground plane only, which is why the height gets a check of its own
        // on the next line.
        EXPECT_LT(Apart(*line[static_cast<size_t>(i)], slot), ActorQueue::kArrival) << i;
        EXPECT_EQ(at.y, 0.0f) << i;
        // The negated step points from a slot to the one before it, so towards the head. A dot
        // product above 0.99 allows a turn of about 8 degrees off that direction.
        EXPECT_GT(glm::dot(Facing(*line[static_cast<size_t>(i)]), -glm::normalize(step)), 0.99f) << i;
    }
    EXPECT_EQ(queue->actors[0].Get(), line[0]);
}

TEST_F(ActorQueueTest, TheHeadCannotBePulledUntilItHasWalkedAndTurned) {
    ActorQueue* queue = AddQueue();
    Actor* far = AddWorker("Far", {0, 0, 6});
    queue->Add(far);
    test.RunFrames(2);
    // With false the head must be ready in its slot; with true a head that is still walking is
    // enough.
    EXPECT_FALSE(queue->CanPull(false));
    EXPECT_TRUE(queue->CanPull(true));
    // Arrived but still turning: not yet.
    ASSERT_TRUE(test.RunUntil([&] { return Apart(*far, {0, 0, 0}) < ActorQueue::kArrival; }, 5.0));
    test.RunFrames(1);
    EXPECT_FALSE(queue->CanPull(false));
    // The wait above ends on distance alone, not on the settled mark, so the test catches the
    // short gap between reaching the slot and being ready. One more second must be enough to close
    // that gap.
    ASSERT_TRUE(test.RunUntil([&] { return queue->CanPull(false); }, 1.0));
    EXPECT_EQ(queue->Pull(), far);
    EXPECT_TRUE(queue->actors.empty());
}

TEST_F(ActorQueueTest, OfTwoAddedTogetherTheOneWithLessWayLeftBecomesTheHead) {
    ActorQueue* queue = AddQueue();
    Actor* farther = AddWorker("Farther", {10, 0, 0});
    Actor* nearer = AddWorker("Nearer", {3, 0, 0});
    queue->Add(farther);
    queue->Add(nearer);
    test.RunFrames(1);
    EXPECT_EQ(farther->agent->Destination(), glm::vec3(0, 0, 0)) << "both sent to the gathering point";
    EXPECT_EQ(nearer->agent->Destination(), glm::vec3(0, 0, 0));
    // The first check falls in the gathering phase, when both walk to the queue's own position.
    // Two frames later the order is fixed by the way left: Farther was added first but has about
    // 10 units to go against 3, so it comes second.
    test.RunFrames(2);
    ASSERT_EQ(queue->actors.size(), 2u);
    EXPECT_EQ(queue->actors[0].Get(), nearer);
    EXPECT_EQ(queue->actors[1].Get(), farther);
}

TEST_F(ActorQueueTest, CapacityOneIsFullAfterOneAddYetQueuesASecond) {
    ActorQueue* queue = AddQueue({0, 0, 0}, 1);
    EXPECT_TRUE(queue->available());
    queue->Add(AddWorker("First", {0, 0, 3}));
    EXPECT_FALSE(queue->available());
    // The capacity only changes what available() reports. Add takes the actor even when the queue
    // is full, so a caller that must respect the limit has to ask first.
    queue->Add(AddWorker("Second", {0, 0, 4}));
    EXPECT_EQ(queue->actors.size(), 2u);
}

TEST_F(ActorQueueTest, AnActorAddedTwiceIsQueuedOnceWithOneMove) {
    ActorQueue* queue = AddQueue();
    Actor* actor = AddWorker("Twice", {0, 0, 5});
    queue->Add(actor);
    queue->Add(actor);
    EXPECT_EQ(queue->actors.size(), 1u);
    EXPECT_EQ(test.LogCount("is already in queue"), 1u);
    test.RunFrames(2);
    // One entry is one running move. A second entry for the same actor would mean two routines
    // steering one agent.
    EXPECT_EQ(queue->actorRoutines.size(), 1u);
    ASSERT_TRUE(test.RunUntil([&] { return queue->CanPull(false); }, 5.0));
    EXPECT_TRUE(queue->actorRoutines.empty());
}

TEST_F(ActorQueueTest, WhenTheHeadIsPulledTheRestMoveUpInOrderAndTheDeadAreDropped) {
    ActorQueue* queue = AddQueue();
    std::vector<Actor*> line;
    for (int i = 0; i < 4; ++i) {
        Actor* actor = AddWorker("Customer" + std::to_string(i), {4.0f, 0.0f, static_cast<float>(i)});
        line.push_back(actor);
        queue->Add(actor);
        ASSERT_TRUE(test.RunUntil([&] { return Settled(*queue, actor); }, 10.0)) << i;
    }
    // Of four actors one dies in the line and one is pulled, which leaves 1 and 3. They must close
    // the gap, going from slots 1 and 3 to slots 0 and 1.
    world.Destroy(&line[2]->GetGameObject());
    test.RunFrames(1);
    EXPECT_EQ(queue->Pull(), line[0]);
    ASSERT_EQ(queue->actors.size(), 2u);
    EXPECT_EQ(queue->actors[0].Get(), line[1]);
    EXPECT_EQ(queue->actors[1].Get(), line[3]);
    // The empty routine list is part of the condition so that a settled mark kept from the earlier
    // slots could not end the wait before the actors have moved up.
    ASSERT_TRUE(test.RunUntil(
        [&] { return Settled(*queue, line[1]) && Settled(*queue, line[3]) && queue->actorRoutines.empty(); },
        10.0));
    EXPECT_LT(Apart(*line[1], {0, 0, 0}), ActorQueue::kArrival);
    EXPECT_LT(Apart(*line[3], {0, 0, 1}), ActorQueue::kArrival);
}

TEST_F(ActorQueueTest, APathQueueGoesOnStraightPastTheEndOfItsPath) {
    GameObject* object = world.CreateObject("PathQueue");
    // The object stays inactive while it is put together, so the queue starts with the control
    // points, capacity and distance already in place.
    object->SetActive(false);
    auto* path = object->AddComponent<platform::SplinePath>();
    path->controlPoints = {{0, 0, 0}, {2, 0, 0}};
    auto* queue = object->AddComponent<ActorQueuePath>();
    queue->capacity = -1;
    queue->actorDistance = 1.0f;
    object->SetActive(true);
    test.RunFrames(1);
    std::vector<Actor*> line;
    for (int i = 0; i < 5; ++i) {
        // Each actor starts six units to the side of the slot it should get, so a correct x cannot
        // come from having stood still.
        Actor* actor = AddWorker("Customer" + std::to_string(i), {static_cast<float>(i), 0.0f, 6.0f});
        line.push_back(actor);
        queue->Add(actor);
        ASSERT_TRUE(test.RunUntil([&] { return Settled(*queue, actor); }, 10.0)) << i;
    }
    // The path holds slots 0 to 2; 3 and 4 continue along +x, one unit apart.
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(Apart(*line[static_cast<size_t>(i)], {static_cast<float>(i), 0, 0}), ActorQueue::kArrival)
            << i;
    // Slot 1 lies at x = 1 and the head at x = 0, so looking towards the head means looking along
    // -x.
    EXPECT_GT(glm::dot(Facing(*line[1]), glm::vec3(-1, 0, 0)), 0.99f) << "facing back along the path";
}

}  // namespace
