#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/math.h"
#include "platform/physics/aabb.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/ray_grid.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/world_shape.h"
#include "platform/scene/world.h"

namespace platform {

class Rigidbody;
class Transform;

/// The world's contact module (`world.GetModule<PhysicsWorld>()`): moves dynamic bodies, finds
/// overlapping colliders and reports when pairs begin and end. Overlap is contact: nothing is solved,
/// except that dynamic bodies are pushed sideways out of static solid boxes so that walls hold.
///
/// Each fixed step, in order:
/// 1. dynamic bodies move by their velocity and turn by their angular velocity, frozen axes left out;
///    kinematic bodies stay where their transforms put them;
/// 2. every collider enabled on an active object is taken at its pose now (teleports included);
/// 3. broad phase, then the exact test on boxes, spheres and capsules;
/// 4. dynamic bodies are pushed out of static solid boxes;
/// 5. the pair set is compared with the previous step's: exits first, then enters, each in collider id
///    (creation) order; all are queued and delivered only after detection, so handlers may move, switch,
///    create or destroy colliders.
///
/// Pairing: a pair needs a body on at least one side; two colliders of one body never pair. A pair with a
/// trigger on either side reports trigger enter and exit (kinematic bodies count); two solid colliders
/// report a collision enter and need a dynamic body on one side. Callbacks go to the components of each
/// side's own object and of that side's body object (when it is another object), with the opposite
/// collider as the argument, and only to components enabled on active objects.
///
/// A collider that is switched off, deactivated, destroyed, moved to another body (or out of its body)
/// or turned from trigger to solid loses its pairs without exits; when it is back and still overlapping,
/// the next step reports a fresh enter.
///
/// Broad phase: a sweep over the colliders sorted by the low x of their world boxes. The order is kept
/// between steps and only repaired while the colliders taking part stay the same; world shapes and boxes
/// are kept by each collider until its pose or size changes, and a step that finds every collider as the
/// last one left it (a scene standing still) keeps the last step's pairs without looking for any. Picked over
/// a uniform grid because scenes mix shop-sized volumes with barrel-sized triggers, which a grid would need a
/// tuned cell size for; sorting a few hundred keys per step is cheap, and ties broken by id keep the order
/// deterministic.
///
/// Rays: a ray is cast between steps, often right after something moved, so it cannot lean on the step's
/// proxies. Instead each collider's box is filed in a RayGrid, kept between casts; a cast first compares
/// every collider's pose version with the one it was filed at (one number each), files again only those
/// that moved or were placed anew since, and then tests only the colliders filed where the ray passes,
/// asking each of those whether it is on. A collider switched off stays filed, and one that moved while
/// off is filed once it is on again.
class PhysicsWorld final : public WorldModule {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step of `stepSeconds`; the world calls it after the step hooks.
    void PhysicsStep(double stepSeconds) override;
    /// Drops destroyed colliders and bodies before they are deleted.
    void OnDestroying(const std::vector<const Object*>& sortedObjects) override;

    /// Every collider enabled on an active object that the ray passes within maxDistance, triggers and
    /// the caster's own colliders included, nearest first (ties by collider id). Poses are read now.
    /// Costs a look at each collider's pose version, plus the colliders near the ray.
    /// A ray starting inside a collider hits it at distance 0. A zero or non-finite direction gives none.
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kMaxFloat);
    /// The same hits into `hits` (cleared first), whose storage is reused: a caller that keeps its buffer
    /// casts without allocating once the buffer has grown to its usual size.
    void RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::vector<RaycastHit>& hits);

    /// True when the two colliders formed a pair at the last step and still do.
    bool AreTouching(const Collider& a, const Collider& b) const;
    /// Pairs (trigger and solid) held since the last step.
    size_t ContactCount() const { return mPairs.size(); }
    /// Physics steps run so far.
    uint64_t StepCount() const { return mStepCount; }
    /// The callback being delivered now, or null outside contact delivery.
    const ContactDelivery* CurrentDelivery() const { return mCurrent; }
    size_t ColliderCount() const { return mColliders.size(); }
    size_t BodyCount() const { return mBodies.size(); }

    // Used by colliders and bodies from their hooks.
    /// Joins a created collider; it gets the next id.
    void AddCollider(Collider& collider);
    /// Leaves for good (destroyed).
    void RemoveCollider(Collider& collider);
    /// Ends the collider's pairs without exits and counts up its contact epoch.
    void ForgetContacts(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    /// The collider at `slot` has placed its shape anew: the rays file it again before their next cast.
    void ShapePlaced(size_t slot) { mRayPoses[slot].pose = kNotFiled; }

    /// The rays' grid, for tests and benches to see how it is laid out.
    const RayGrid& GridForRays() const { return mRayGrid; }

private:
    struct Proxy {
        Collider* collider;
        Rigidbody* body;
        uint64_t id;
        bool trigger;
        bool dynamic;
        // The collider's own, unchanged until delivery: nothing moves colliders before then.
        const WorldShape* shape;
        Aabb box;
        uint32_t shapeVersion;
    };
    struct Pair {
        uint64_t idA;
        uint64_t idB;
        Collider* a;
        Collider* b;
        bool trigger;
    };
    struct Push {
        uint32_t mover;
        uint32_t wall;
    };
    struct Event {
        ContactKind kind;
        Ref<Collider> a;
        Ref<Collider> b;
        uint32_t epochA;
        uint32_t epochB;
    };

    // Per collider slot, the pose version its filed box was made at (kNotFiled: not filed as it stands).
    struct RayPose {
        const Transform* transform;
        uint64_t pose;
    };
    // No pose version counts this high.
    static constexpr uint64_t kNotFiled = ~uint64_t{0};

    /// Files again, for the rays, every collider that moved or was placed anew since it was filed.
    void RefileMovedForRays();
    void Integrate(float seconds);
    /// Takes every collider at its pose now; true when the step sees exactly what the last one saw (the
    /// same colliders, bodies, kinds and shapes, and no pairs forgotten since), so its pairs are the last
    /// step's.
    bool GatherProxies();
    void FindPairs();
    void PushOut();
    void DiffPairs();
    void Deliver(const Event& event);
    void DeliverSide(ContactKind kind, const Ref<Collider>& self, uint32_t selfEpoch,
                     const Ref<Collider>& other, uint32_t otherEpoch);

    World& mWorld;
    uint64_t mNextId = 1;
    uint64_t mStepCount = 0;
    std::vector<Collider*> mColliders;
    std::vector<Rigidbody*> mBodies;
    // Scratch kept between steps so that a steady scene does not allocate.
    std::vector<Proxy> mProxies;
    // Pairs were forgotten since the last detection: a collider back in the same place pairs afresh.
    bool mPairsForgotten = true;
    // The scene's structure when the proxies were last gathered: while it holds, no collider has another
    // body than its proxy names.
    uint64_t mGatheredStructure = ~uint64_t{0};
    std::vector<uint32_t> mOrder;
    // Which collider each proxy index stood for when mOrder was made; mOrder is reused while they match.
    std::vector<const Collider*> mOrderColliders;
    std::vector<Pair> mPairs;
    std::vector<Pair> mNewPairs;
    std::vector<Push> mPushes;
    std::vector<glm::vec3> mPushOffsets;
    std::vector<Event> mExits;
    std::vector<Event> mEnters;
    std::vector<Ref<Component>> mReceivers;
    const ContactDelivery* mCurrent = nullptr;
    // Beside mColliders, slot for slot.
    std::vector<RayPose> mRayPoses;
    RayGrid mRayGrid;
};

}  // namespace platform
