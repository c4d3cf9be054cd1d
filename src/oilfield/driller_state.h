#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace platform {
class Component;
}

/// A driller's stored record, one per driller under its storage key + "_driller". Members are written in
/// this order.
struct DrillerState {
    /// World position, saved when the player gets in and when drilling completes.
    glm::vec3 position{0.0f};
    /// The truck has been turned into a rig.
    bool isConstructed = false;
    /// The tank socket the hose is plugged into; -1 while not plugged.
    int connectedSlotId = -1;
    /// Oil still in the rig.
    float oilAmount = 100.0f;
    /// Scene-object name of the claimed petrol hole.
    std::string petrolHole = "none";
    /// Oil at the moment of drilling.
    float initialAmount = 100.0f;
    /// The driller's storage key.
    std::string storageKey;

    /// The stored key of the record of the driller keyed `key`.
    static std::string RecordKey(const std::string& key);
    /// The record of `key`: defaults, then the stored one when it is readable (an unreadable or corrupt one
    /// counts as absent, with one error line naming the key). The key stays the one given.
    static DrillerState Load(const platform::Component& owner, const std::string& key);
    /// RecordKey of a storage key, kept by the owner with the key it was made from: a rig saves its record
    /// on every draw.
    struct KeptRecordKey {
        std::string key;
        std::string of;
    };
    /// Writes the whole record back under its key; `kept` is made again when it is not of `storageKey`.
    void SetData(const platform::Component& owner, KeptRecordKey& kept) const;
};
