#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

// A box axis steeper than this is a floor or ceiling, which planar motion never needs to be pushed from.
constexpr float kVerticalAxis = 0.7f;

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Orders pairs by first id, then by second: (2, 9) comes before (3, 4). Both pair lists are kept
// in this order, which the merge in DiffPairs and the binary search in AreTouching depend on.
bool PairBefore(uint64_t idA, uint64_t idB, uint64_t otherA, uint64_t otherB) {
    return idA != otherA ? idA < otherA : idB < otherB;
}

// Moves the centre and both segment ends, so the result is right whichever of them the shape's
// kind uses.
WorldShape Shifted(WorldShape shape, glm::vec3 offset) {
    shape.center += offset;
    shape.segmentA += offset;
    shape.segmentB += offset;
    return shape;
}

// Sideways push that takes `mover` out of `wall` along the wall axis of least penetration; none when
// they no longer overlap along some axis or when the least penetration is vertical.
glm::vec3 PushOutOfBox(const WorldShape& mover, const WorldShape& wall) {
    const glm::vec3 offset = mover.center - wall.center;
    float least = kMaxFloat;
    int leastAxis = -1;
    for (int k = 0; k < 3; ++k) {
        const glm::vec3 axis = wall.axes[k];
        // Overlap along one wall axis: with a wall half extent of 1, a mover reach of 0.5 and
        // centres 1.2 apart, the depth is 0.3. Zero or less on a single axis already proves the
        // shapes apart.
        const float depth =
            wall.halfExtents[k] + SupportRadius(mover, axis) - std::abs(glm::dot(offset, axis));
        if (depth <= 0.0f) {
            return glm::vec3(0.0f);
        }
        if (depth < least) {
            least = depth;
            leastAxis = k;
        }
    }
    const glm::vec3 axis = wall.axes[leastAxis];
    if (std::abs(axis.y) > kVerticalAxis) {
        return glm::vec3(0.0f);
    }
    const glm::vec3 flat(axis.x, 0.0f, axis.z);
    // For a unit axis this is at least 0.51, as steeper axes returned above, so the division is
    // sound. Example: axis (0.8, 0.6, 0) with depth 0.4 gives a push of 0.8 * 0.4 / 0.64 = 0.5
    // along x, which measures 0.4 along the axis.
    const float flatLengthSq = glm::dot(flat, flat);
    // Scaled so that the push covers the whole depth measured along the (possibly tilted) axis.
    const float side = glm::dot(offset, axis) < 0.0f ? -1.0f : 1.0f;
    return flat * (side * least / flatLengthSq);
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : mWorld(world) {}

// The world deletes its objects before its modules and runs no hooks then, so the lists may hold
// pointers to colliders that are gone: they are never looked at again.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.mSlot != Collider::kNoSlot) {
        return;
    }
    collider.mId = mNextId++;
    collider.mSlot = mColliders.size();
    Rigidbody* body = collider.AttachedRigidbody();
    collider.mKnownBody = body ? body->GetHandle() : Handle{};
    collider.mKnownTrigger = collider.isTrigger;
    collider.mPhysics = this;
    mColliders.push_back(&collider);
    mRayPoses.push_back({&collider.GetTransform(), kNotFiled});
    mRayGrid.Add();
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.mSlot == Collider::kNoSlot) {
        return;
    }
    ForgetContacts(collider);
    const size_t slot = collider.mSlot;
    mColliders[slot] = mColliders.back();
    mColliders[slot]->mSlot = slot;
    mColliders.pop_back();
    mRayPoses[slot] = mRayPoses.back();
    mRayPoses.pop_back();
    mRayGrid.Remove(static_cast<uint32_t>(slot));
    collider.mSlot = Collider::kNoSlot;
    collider.mPhysics = nullptr;
}

void PhysicsWorld::ForgetContacts(Collider& collider) {
    ++collider.mContactEpoch;
    mPairsForgotten = true;
    std::erase_if(mPairs, [&](const Pair& pair) { return pair.a == &collider || pair.b == &collider; });
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.mSlot != Rigidbody::kNoSlot) {
        return;
    }
    body.mSlot = mBodies.size();
    mBodies.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.mSlot == Rigidbody::kNoSlot) {
        return;
    }
    const size_t slot = body.mSlot;
    mBodies[slot] = mBodies.back();
    mBodies[slot]->mSlot = slot;
    mBodies.pop_back();
    body.mSlot = Rigidbody::kNoSlot;
}

// The list must be sorted by address for the binary search. Removal resets the slot, so a later
// OnDestroy for the same collider finds nothing left to do.
void PhysicsWorld::OnDestroying(const std::vector<const Object*>& sortedObjects) {
    const auto doomed = [&](const Object* object) {
        return std::binary_search(sortedObjects.begin(), sortedObjects.end(), object);
    };
    // Backwards, because removal moves the last entry into the freed slot.
    for (size_t i = mColliders.size(); i-- > 0;) {
        if (doomed(static_cast<const Object*>(mColliders[i]))) {
            RemoveCollider(*mColliders[i]);
        }
    }
    for (size_t i = mBodies.size(); i-- > 0;) {
        if (doomed(static_cast<const Object*>(mBodies[i]))) {
            RemoveBody(*mBodies[i]);
        }
    }
}

void PhysicsWorld::PhysicsStep(double stepSeconds) {
    ++mStepCount;
    Integrate(static_cast<float>(stepSeconds));
    if (GatherProxies()) {
        // Nothing moved, turned, switched or changed body: no pair begins or ends, and nothing needs a push
        // (a push last step moved its body, which would show here).
        mExits.clear();
        mEnters.clear();
    } else {
        FindPairs();
        PushOut();
        DiffPairs();
    }
    mPairsForgotten = false;
    // Delivery last: from here on handlers may change anything, and nothing above is looked at again.
    for (const Event& event : mExits) {
        Deliver(event);
    }
    for (const Event& event : mEnters) {
        Deliver(event);
    }
}

void PhysicsWorld::Integrate(float seconds) {
    for (Rigidbody* body : mBodies) {
        if (body->isKinematic || !body->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        // One bad component clears both velocities. The clearing happens each time, but the error
        // is logged once per body.
        if (!Finite(body->velocity) || !Finite(body->angularVelocity)) {
            if (!body->mReported) {
                body->mReported = true;
                mWorld.GetLog().Error(
                    fmt::format("[PHYSICS] Rigidbody on '{}': velocity is not finite; set to zero",
                                body->GetGameObject().Name()));
            }
            body->velocity = glm::vec3(0.0f);
            body->angularVelocity = glm::vec3(0.0f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            // Shifting the X flag by the axis index relies on the Y and Z flags being the next two
            // bits. The stored velocity itself is cleared, not just this step's movement.
            if (body->constraints & (kFreezePositionX << axis)) {
                body->velocity[axis] = 0.0f;
            }
            if (body->constraints & (kFreezeRotationX << axis)) {
                body->angularVelocity[axis] = 0.0f;
            }
        }
        Transform& transform = body->GetTransform();
        if (body->velocity != glm::vec3(0.0f)) {
            transform.SetPosition(transform.Position() + body->velocity * seconds);
        }
        const float rate = glm::length(body->angularVelocity);
        if (rate > 0.0f) {
            // The angle is in radians: (0, 2, 0) over 0.02 s turns 0.04 about y. Multiplying on
            // the left makes the axis a world axis, and normalizing stops rounding errors from
            // building up over many steps.
            const glm::quat turn = glm::angleAxis(rate * seconds, body->angularVelocity / rate);
            transform.SetRotation(glm::normalize(turn * transform.Rotation()));
        }
    }
}

bool PhysicsWorld::GatherProxies() {
    // Written over last step's proxies, so that comparing with them costs nothing more.
    bool same = !mPairsForgotten;
    size_t count = 0;
    const bool sameStructure = mGatheredStructure == mWorld.StructureVersion();
    for (Collider* collider : mColliders) {
        if (!collider->IsActiveAndEnabled()) {
            continue;
        }
        // The quick look first: the same collider, body, kind and shape as its proxy holds (a body is only
        // gained, lost or swapped with a change of structure). The shape's version too: a ray cast since
        // the last step may have placed it anew where it stands now.
        if (sameStructure && count < mProxies.size()) {
            const Proxy& proxy = mProxies[count];
            if (proxy.collider == collider && proxy.id == collider->mId &&
                proxy.trigger == collider->isTrigger &&
                proxy.dynamic == (proxy.body && !proxy.body->isKinematic) &&
                proxy.shapeVersion == collider->mPlaced.version && collider->PlacedShapeHolds()) {
                ++count;
                continue;
            }
        }
        Rigidbody* body = collider->AttachedRigidbody();
        const Handle bodyHandle = body ? body->GetHandle() : Handle{};
        if (bodyHandle != collider->mKnownBody || collider->isTrigger != collider->mKnownTrigger) {
            // Moved to another body or switched kind: what it touched belonged to something else.
            ForgetContacts(*collider);
            same = false;
            collider->mKnownBody = bodyHandle;
            collider->mKnownTrigger = collider->isTrigger;
        }
        const Collider::PlacedShape& placed = collider->CurrentShape();
        if (!placed.finite) {
            collider->ReportOnce("its pose or size is not finite; it takes no part in contacts");
            continue;
        }
        const bool dynamic = body && !body->isKinematic;
        if (count < mProxies.size()) {
            Proxy& proxy = mProxies[count];
            // By id too: a collider made where a destroyed one was is another collider.
            if (proxy.collider == collider && proxy.id == collider->mId && proxy.body == body &&
                proxy.trigger == collider->isTrigger && proxy.dynamic == dynamic &&
                proxy.shapeVersion == placed.version) {
                ++count;
                continue;
            }
            same = false;
            proxy = {collider, body,          collider->mId, collider->isTrigger,
                     dynamic,  &placed.shape, placed.box,    placed.version};
        } else {
            same = false;
            mProxies.push_back({collider, body, collider->mId, collider->isTrigger, dynamic, &placed.shape,
                                placed.box, placed.version});
        }
        ++count;
    }
    if (count != mProxies.size()) {
        same = false;
        mProxies.resize(count);
    }
    mGatheredStructure = mWorld.StructureVersion();
    return same;
}

void PhysicsWorld::FindPairs() {
    const auto before = [&](uint32_t left, uint32_t right) {
        const Proxy& a = mProxies[left];
        const Proxy& b = mProxies[right];
        return a.box.min.x != b.box.min.x ? a.box.min.x < b.box.min.x : a.id < b.id;
    };
    // The same colliders as last step: last step's order is nearly right (few of them move, and those
    // little), so insertion sort finishes in about one pass. Both sorts give the one order the strict
    // comparison allows, so the choice never shows in the results.
    bool sameColliders = mOrderColliders.size() == mProxies.size();
    for (size_t i = 0; sameColliders && i < mProxies.size(); ++i) {
        sameColliders = mOrderColliders[i] == mProxies[i].collider;
    }
    if (sameColliders) {
        for (size_t i = 1; i < mOrder.size(); ++i) {
            const uint32_t moving = mOrder[i];
            size_t j = i;
            for (; j > 0 && before(moving, mOrder[j - 1]); --j) {
                mOrder[j] = mOrder[j - 1];
            }
            mOrder[j] = moving;
        }
    } else {
        mOrder.resize(mProxies.size());
        mOrderColliders.resize(mProxies.size());
        for (size_t i = 0; i < mOrder.size(); ++i) {
            mOrder[i] = static_cast<uint32_t>(i);
            mOrderColliders[i] = mProxies[i].collider;
        }
        std::sort(mOrder.begin(), mOrder.end(), before);
    }

    mNewPairs.clear();
    mPushes.clear();
    for (size_t i = 0; i < mOrder.size(); ++i) {
        const Proxy& p = mProxies[mOrder[i]];
        for (size_t j = i + 1; j < mOrder.size(); ++j) {
            const Proxy& q = mProxies[mOrder[j]];
            if (q.box.min.x > p.box.max.x) {
                break;
            }
            if (!p.body && !q.body) {
                continue;
            }
            if (p.body == q.body) {
                continue;
            }
            if (!p.trigger && !q.trigger && !p.dynamic && !q.dynamic) {
                continue;
            }
            if (p.box.min.y > q.box.max.y || q.box.min.y > p.box.max.y) {
                continue;
            }
            if (p.box.min.z > q.box.max.z || q.box.min.z > p.box.max.z) {
                continue;
            }
            if (!Overlaps(*p.shape, *q.shape)) {
                continue;
            }

            const bool trigger = p.trigger || q.trigger;
            if (p.id < q.id) {
                mNewPairs.push_back({p.id, q.id, p.collider, q.collider, trigger});
            } else {
                mNewPairs.push_back({q.id, p.id, q.collider, p.collider, trigger});
            }
            if (trigger) {
                continue;
            }
            if (p.dynamic && !q.body && q.shape->kind == ShapeKind::Box) {
                mPushes.push_back({mOrder[i], mOrder[j]});
            }
            if (q.dynamic && !p.body && p.shape->kind == ShapeKind::Box) {
                mPushes.push_back({mOrder[j], mOrder[i]});
            }
        }
    }
    std::sort(mNewPairs.begin(), mNewPairs.end(),
              [](const Pair& a, const Pair& b) { return PairBefore(a.idA, a.idB, b.idA, b.idB); });
}

void PhysicsWorld::PushOut() {
    if (mPushes.empty()) {
        return;
    }
    mPushOffsets.assign(mBodies.size(), glm::vec3(0.0f));
    for (const Push& push : mPushes) {
        const Proxy& mover = mProxies[push.mover];
        glm::vec3& offset = mPushOffsets[mover.body->mSlot];
        glm::vec3 step = PushOutOfBox(Shifted(*mover.shape, offset), *mProxies[push.wall].shape);
        for (int axis = 0; axis < 3; ++axis) {
            if (mover.body->constraints & (kFreezePositionX << axis)) {
                step[axis] = 0.0f;
            }
        }
        offset += step;
    }
    for (Rigidbody* body : mBodies) {
        const glm::vec3 offset = mPushOffsets[body->mSlot];
        if (offset == glm::vec3(0.0f)) {
            continue;
        }
        Transform& transform = body->GetTransform();
        transform.SetPosition(transform.Position() + offset);
    }
}

// Walks both sorted lists in step. With old pairs (1,2), (1,5) and new pairs (1,2), (2,3), the
// first matches and makes no event, (1,5) exits and (2,3) enters.
void PhysicsWorld::DiffPairs() {
    mExits.clear();
    mEnters.clear();
    const auto makeEvent = [](ContactKind kind, const Pair& pair) {
        // References and epochs are captured now, because an earlier handler may destroy or switch
        // off either collider before this event's turn.
        return Event{kind, Ref<Collider>(pair.a), Ref<Collider>(pair.b), pair.a->mContactEpoch,
                     pair.b->mContactEpoch};
    };
    const auto addEnter = [&](const Pair& pair) {
        mEnters.push_back(
            makeEvent(pair.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter, pair));
    };
    const auto addExit = [&](const Pair& pair) {
        // Solid pairs end silently: nothing listens for the end of a collision.
        if (pair.trigger) {
            mExits.push_back(makeEvent(ContactKind::TriggerExit, pair));
        }
    };
    size_t oldIndex = 0;
    size_t newIndex = 0;
    while (oldIndex < mPairs.size() || newIndex < mNewPairs.size()) {
        if (newIndex == mNewPairs.size()) {
            addExit(mPairs[oldIndex++]);
        } else if (oldIndex == mPairs.size()) {
            addEnter(mNewPairs[newIndex++]);
        } else {
            const Pair& before = mPairs[oldIndex];
            const Pair& now = mNewPairs[newIndex];
            if (PairBefore(before.idA, before.idB, now.idA, now.idB)) {
                addExit(before);
                ++oldIndex;
            } else if (PairBefore(now.idA, now.idB, before.idA, before.idB)) {
                addEnter(now);
                ++newIndex;
            } else {
                ++oldIndex;
                ++newIndex;
            }
        }
    }
    // Swapped before delivery, so handlers that call AreTouching see this step's contacts, and
    // contacts they forget are erased from the current list.
    mPairs.swap(mNewPairs);
}

// The collider with the lower id hears of the contact first. Each side is checked separately, so a
// handler on the first can cancel the second.
void PhysicsWorld::Deliver(const Event& event) {
    DeliverSide(event.kind, event.a, event.epochA, event.b, event.epochB);
    DeliverSide(event.kind, event.b, event.epochB, event.a, event.epochA);
}

void PhysicsWorld::DeliverSide(ContactKind kind, const Ref<Collider>& self, uint32_t selfEpoch,
                               const Ref<Collider>& other, uint32_t otherEpoch) {
    // A pair whose collider was forgotten since detection (switched off by an earlier handler) is over.
    const auto stillOn = [&] {
        const Collider* a = self.Get();
        const Collider* b = other.Get();
        return a && b && a->mContactEpoch == selfEpoch && b->mContactEpoch == otherEpoch;
    };
    if (!stillOn()) {
        return;
    }
    // Receivers are fixed before the first call; indices, because a handler may add receivers of its own.
    const size_t begin = mReceivers.size();
    GameObject& object = self->GetGameObject();
    for (const auto& component : object.Components()) {
        mReceivers.emplace_back(component.get());
    }
    // A body on another object receives the callback too. When it sits on the collider's own
    // object, its components are already in the list and would be called twice.
    if (Rigidbody* body = self->AttachedRigidbody(); body && &body->GetGameObject() != &object) {
        for (const auto& component : body->GetGameObject().Components()) {
            mReceivers.emplace_back(component.get());
        }
    }
    const size_t end = mReceivers.size();
    // Checked again before each receiver, so a handler that switches off either collider also
    // silences the receivers after it. It also guarantees that both references are non-null in the
    // loop body.
    for (size_t i = begin; i < end && stillOn(); ++i) {
        Component* receiver = mReceivers[i].Get();
        if (!receiver || !receiver->IsActiveAndEnabled()) {
            continue;
        }
        Collider& otherCollider = *other.Get();
        ContactDelivery delivery{kind, self.Get(), &otherCollider};
        const ContactDelivery* outer = mCurrent;
        // Points at a local, so the outer value has to be restored after the call. Saving it lets
        // a delivery started inside a handler nest correctly.
        mCurrent = &delivery;
        switch (kind) {
            case ContactKind::TriggerEnter:
                receiver->OnTriggerEnter(otherCollider);
                break;
            case ContactKind::TriggerExit:
                receiver->OnTriggerExit(otherCollider);
                break;
            case ContactKind::CollisionEnter:
                receiver->OnCollisionEnter(otherCollider);
                break;
        }
        mCurrent = outer;
    }
    // Drops only the entries of this call. An outer delivery's receivers lie below `begin` and
    // must survive.
    mReceivers.resize(begin);
}

// Answers from the pairs of the latest step, not from current poses, and in either argument order.
// A collider is never paired with itself, so passing it twice gives false.
bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    if (a.mSlot == Collider::kNoSlot || b.mSlot == Collider::kNoSlot) {
        return false;
    }
    const uint64_t low = std::min(a.mId, b.mId);
    const uint64_t high = std::max(a.mId, b.mId);
    // The comparison ignores the searched value and uses the whole (low, high) key, since many
    // pairs can share the first id.
    auto found = std::lower_bound(mPairs.begin(), mPairs.end(), low, [&](const Pair& pair, uint64_t) {
        return PairBefore(pair.idA, pair.idB, low, high);
    });
    return found != mPairs.end() && found->idA == low && found->idB == high;
}

void PhysicsWorld::RefileMovedForRays() {
    // Most colliders stand still between two casts; one comparison each finds those that did not.
    for (size_t slot = 0; slot < mRayPoses.size(); ++slot) {
        RayPose& ray = mRayPoses[slot];
        if (ray.transform->PoseVersion() == ray.pose) {
            continue;
        }
        const auto index = static_cast<uint32_t>(slot);
        Collider* collider = mColliders[slot];
        // An inactive collider is left unplaced, as the cast would leave it, and looked at again next time.
        if (!collider->Enabled() || !collider->GetGameObject().ActiveInHierarchy()) {
            mRayGrid.Unplace(index);
            ray.pose = kNotFiled;
            continue;
        }
        const Collider::PlacedShape& placed = collider->ShapeForRays();
        // After the placing, which marks it as not filed.
        ray.pose = ray.transform->PoseVersion();
        if (placed.finite) {
            mRayGrid.Place(index, placed.box);
        } else {
            mRayGrid.Unplace(index);
        }
    }
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, hits);
    return hits;
}

void PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                              std::vector<RaycastHit>& hits) {
    hits.clear();
    const float length = glm::length(direction);
    if (!Finite(origin) || !Finite(direction) || !(length > 1e-12f) || std::isnan(maxDistance)) {
        mWorld.GetLog().Error(
            fmt::format("[PHYSICS] RaycastAll from ({}, {}, {}) along ({}, {}, {}) up to {}: the origin "
                        "and direction must be finite, the direction not zero and the distance a number; "
                        "no hits",
                        origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance));
        return;
    }
    const glm::vec3 unit = direction / length;
    const glm::vec3 inverse(1.0f / unit.x, 1.0f / unit.y, 1.0f / unit.z);
    // A little slack, so that a ray grazing a face is left to the exact test rather than dropped here.
    constexpr float kSlack = 1e-3f;
    RefileMovedForRays();
    mRayGrid.Cast(origin, unit, inverse, maxDistance, kSlack, [&](uint32_t slot, const Aabb& box) {
        float nearest = 0.0f;
        float farthest = 0.0f;
        if (!RaySpanInBox(box, kSlack, origin, unit, inverse, maxDistance, nearest, farthest)) {
            return;
        }
        // Filed while on, and unmoved since; it may have been switched off or deactivated in between.
        Collider* collider = mColliders[slot];
        if (!collider->Enabled() || !collider->GetGameObject().ActiveInHierarchy()) {
            return;
        }
        ShapeHit hit;
        if (RayCast(collider->mPlaced.shape, origin, unit, maxDistance, hit)) {
            hits.push_back({collider, hit.point, hit.normal, hit.distance});
        }
    });
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->Id() < b.collider->Id();
    });
}

}  // namespace platform
