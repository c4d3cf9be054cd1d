#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/scene/component.h"

namespace platform::testing {

/// Records the contact callbacks that reach its object and fails the running test when they break the
/// protocol: an exit without an open enter, or a second enter for a contact that is still open. A
/// contact is one of this object's colliders (or its body's) against one other collider; it stays open
/// until its exit or until either collider's contacts are forgotten (switched off, deactivated, moved).
/// Called by hand, outside contact delivery, it keys contacts by the other collider alone.
class TriggerSpy : public Component {
public:
    explicit TriggerSpy(std::string spyLabel = {}) : label(std::move(spyLabel)) {}

    /// Shown in failure messages.
    std::string label;

    /// One callback as it arrived.
    struct Record {
        ContactKind kind = ContactKind::TriggerEnter;
        /// The receiving side's collider and the one passed to the callback.
        Ref<Collider> self;
        Ref<Collider> other;
        /// Name of the other collider's object when the callback came.
        std::string otherName;
        /// The physics step and the frame of the callback.
        uint64_t step = 0;
        uint64_t frame = 0;
    };

    const std::vector<Record>& Records() const { return mRecords; }
    /// The callbacks as "enter Name", "exit Name" and "collision Name", in order.
    std::vector<std::string> Journal() const;
    size_t Count(ContactKind kind) const;
    /// Callbacks of one kind from colliders on objects of that name.
    size_t Count(ContactKind kind, std::string_view otherName) const;
    /// True while a trigger contact with that collider is open.
    bool IsInside(const Collider& other) const;
    /// Open trigger contacts.
    size_t OpenCount() const;
    /// Forgets the records; open contacts stay open.
    void ClearRecords() { mRecords.clear(); }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(Collider& other) override;

    /// Registers the spy's type so that copies keep their label.
    static void RegisterType();

private:
    struct Open {
        Handle self;
        Handle other;
        uint32_t selfEpoch;
        uint32_t otherEpoch;
    };

    const ContactDelivery* Delivery(Collider& other) const;
    Open Add(ContactKind kind, Collider& other);
    std::string Describe(const Open& contact) const;
    static bool StillOpen(const Open& contact);

    std::vector<Record> mRecords;
    std::vector<Open> mOpen;
};

}  // namespace platform::testing
