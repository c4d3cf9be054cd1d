#pragma once

namespace platform {

class Collider;

/// The callbacks a contact produces.
enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter };

/// The contact callback being delivered right now, seen from the receiving side: `self` is the collider
/// on the receiver's object or body, `other` the collider passed to the callback. Valid for that call only.
struct ContactDelivery {
    ContactKind kind = ContactKind::TriggerEnter;
    Collider* self = nullptr;
    Collider* other = nullptr;
};

}  // namespace platform
