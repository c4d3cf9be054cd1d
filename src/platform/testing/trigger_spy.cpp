/*
 * Records the contacts a component receives and checks that trigger enters and exits pair up. Each
 * callback goes through Add(), which logs a record and returns the contact's identity: the handles
 * of both colliders and their contact epochs. Enter stores that identity in mOpen and exit removes
 * it. Contacts can also end without an exit, so queries about open contacts test each stored entry
 * against the colliders' present state instead of trusting mOpen alone.
 */
#include "platform/testing/trigger_spy.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform::testing {

void TriggerSpy::RegisterType() {
    Register<TriggerSpy>("TriggerSpy", "Testing.TriggerSpy").Field("label", &TriggerSpy::label);
}

// Finds the physics delivery in progress, which names the receiving collider. The check against
// `other` keeps a call made by hand during some different delivery from borrowing its receiver.
const ContactDelivery* TriggerSpy::Delivery(Collider& other) const {
    World* world = GetWorld();
    PhysicsWorld* physics = world ? world->FindModule<PhysicsWorld>() : nullptr;
    const ContactDelivery* delivery = physics ? physics->CurrentDelivery() : nullptr;
    // Called by hand (a test, a forwarding component): no receiving collider is known.
    return delivery && delivery->other == &other ? delivery : nullptr;
}

TriggerSpy::Open TriggerSpy::Add(ContactKind kind, Collider& other) {
    World* world = GetWorld();
    PhysicsWorld* physics = world ? world->FindModule<PhysicsWorld>() : nullptr;
    const ContactDelivery* delivery = Delivery(other);
    Record record;
    record.kind = kind;
    record.self = delivery ? delivery->self : nullptr;
    record.other = &other;
    // The name is copied so that Journal() and Count() never need to touch the collider, which may
    // be destroyed by then.
    record.otherName = other.GetGameObject().Name();
    record.step = physics ? physics->StepCount() : 0;
    record.frame = world ? world->GetClock().FrameCount() : 0;
    mRecords.push_back(std::move(record));
    const Collider* self = delivery ? delivery->self : nullptr;
    // Without a delivery the receiver is an empty handle with epoch 0, so an enter and an exit
    // both made by hand still match each other.
    return {self ? self->GetHandle() : Handle{}, other.GetHandle(), self ? self->ContactEpoch() : 0u,
            other.ContactEpoch()};
}

std::string TriggerSpy::Describe(const Open& contact) const {
    // Resolved through handles because either collider may be missing; an unknown other prints as
    // '?', and an unknown receiver is left out.
    const auto* other = static_cast<const Collider*>(HandleTable::Resolve(contact.other));
    const auto* self = static_cast<const Collider*>(HandleTable::Resolve(contact.self));
    std::string text = label.empty() ? std::string("TriggerSpy") : label;
    text += ": '" + (other ? other->GetGameObject().Name() : std::string("?")) + "'";
    if (self) {
        text += " against '" + self->GetGameObject().Name() + "'";
    }
    return text;
}

void TriggerSpy::OnTriggerEnter(Collider& other) {
    const Open contact = Add(ContactKind::TriggerEnter, other);
    // Looks up by handles alone, leaving out the epochs, so an older contact of the same pair is
    // found and replaced rather than stored twice.
    auto found = std::find_if(mOpen.begin(), mOpen.end(), [&](const Open& entry) {
        return entry.self == contact.self && entry.other == contact.other;
    });
    if (found == mOpen.end()) {
        mOpen.push_back(contact);
        return;
    }
    if (found->selfEpoch == contact.selfEpoch && found->otherEpoch == contact.otherEpoch) {
        ADD_FAILURE() << Describe(contact) << " entered again without an exit in between";
    }
    // Otherwise the earlier contact was forgotten (switched off, moved) and ended silently: this one is new.
    *found = contact;
}

void TriggerSpy::OnTriggerExit(Collider& other) {
    const Open contact = Add(ContactKind::TriggerExit, other);
    // Here the epochs must match too: an enter at epochs 1 and 4 is closed by an exit at 1 and 4,
    // while an exit at 1 and 5 is reported as having no open enter.
    auto found = std::find_if(mOpen.begin(), mOpen.end(), [&](const Open& entry) {
        return entry.self == contact.self && entry.other == contact.other &&
               entry.selfEpoch == contact.selfEpoch && entry.otherEpoch == contact.otherEpoch;
    });
    if (found == mOpen.end()) {
        ADD_FAILURE() << Describe(contact) << " exited without an open enter";
        return;
    }
    mOpen.erase(found);
}

// Collisions are only logged; they never enter mOpen, so they do not affect IsInside() or
// OpenCount().
void TriggerSpy::OnCollisionEnter(Collider& other) {
    Add(ContactKind::CollisionEnter, other);
}

std::vector<std::string> TriggerSpy::Journal() const {
    std::vector<std::string> lines;
    for (const Record& record : mRecords) {
        const char* word = record.kind == ContactKind::TriggerEnter  ? "enter "
                           : record.kind == ContactKind::TriggerExit ? "exit "
                                                                     : "collision ";
        lines.push_back(word + record.otherName);
    }
    return lines;
}

size_t TriggerSpy::Count(ContactKind kind) const {
    return static_cast<size_t>(std::count_if(mRecords.begin(), mRecords.end(),
                                             [&](const Record& record) { return record.kind == kind; }));
}

size_t TriggerSpy::Count(ContactKind kind, std::string_view otherName) const {
    return static_cast<size_t>(std::count_if(mRecords.begin(), mRecords.end(), [&](const Record& record) {
        return record.kind == kind && record.otherName == otherName;
    }));
}

// A contact is over once a collider no longer resolves or its epoch has moved on from the stored
// one.
bool TriggerSpy::StillOpen(const Open& contact) {
    const auto* other = static_cast<const Collider*>(HandleTable::Resolve(contact.other));
    if (!other || other->ContactEpoch() != contact.otherEpoch) {
        return false;
    }
    // A contact made by hand has no known receiver, so the other collider alone decides.
    if (!contact.self) {
        return true;
    }
    const auto* self = static_cast<const Collider*>(HandleTable::Resolve(contact.self));
    return self && self->ContactEpoch() == contact.selfEpoch;
}

// One object may touch the spy through several of its colliders; a single live entry is enough.
bool TriggerSpy::IsInside(const Collider& other) const {
    return std::any_of(mOpen.begin(), mOpen.end(), [&](const Open& entry) {
        return entry.other == other.GetHandle() && StillOpen(entry);
    });
}

size_t TriggerSpy::OpenCount() const {
    // Silently ended contacts stay in mOpen until the same pair enters again, so mOpen.size()
    // could be too high.
    return static_cast<size_t>(std::count_if(mOpen.begin(), mOpen.end(), StillOpen));
}

}  // namespace platform::testing
