#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

/// The components of several kinds, each list in creation order, from one pass over the world: a look at
/// the scene asks for a score of kinds ten times a second, and a pass each would walk every component a
/// score of times. The lists are taken again only when the world's structure changed (a component came
/// or went, an object changed parent); which of them are active is asked at each look. Which kinds a
/// component is depends on its class alone, so it is worked out once per class met.
template <class... Kinds>
class Census {
public:
    /// Takes the lists again when `world` is another world or its structure changed since the last time.
    void Refresh(const platform::World& world) {
        if (&world == mWorld && world.StructureVersion() == mVersion)
            return;
        mWorld = &world;
        mVersion = world.StructureVersion();
        std::apply([](auto&... found) { (found.clear(), ...); }, mFound);
        for (platform::Component* component : world.AllComponents())
            File(*component, KindsOf(*component), std::index_sequence_for<Kinds...>{});
    }

    /// All of a kind, active or not, in creation order.
    template <class T>
    const std::vector<T*>& All() const {
        return std::get<std::vector<T*>>(mFound);
    }
    /// The active ones of a kind, in creation order.
    template <class T>
    std::vector<T*> Active() const {
        std::vector<T*> active;
        for (T* component : std::get<std::vector<T*>>(mFound)) {
            if (component->GetGameObject().ActiveInHierarchy())
                active.push_back(component);
        }
        return active;
    }
    /// The first active one of a kind, or none.
    template <class T>
    T* First() const {
        for (T* component : std::get<std::vector<T*>>(mFound)) {
            if (component->GetGameObject().ActiveInHierarchy())
                return component;
        }
        return nullptr;
    }

private:
    using Mask = std::array<bool, sizeof...(Kinds)>;
    /// A few hundred classes in a scene: a small table by address answers nearly every lookup without
    /// hashing, and the map the rest.
    static constexpr size_t kRecentSlots = 256;
    struct Recent {
        const platform::TypeInfo* type = nullptr;
        Mask kinds{};
    };

    const Mask& KindsOf(platform::Component& component) {
        const platform::TypeInfo* type = &component.GetType();
        Recent& recent = mRecent[(reinterpret_cast<uintptr_t>(type) >> 4) % kRecentSlots];
        if (recent.type == type)
            return recent.kinds;
        auto [known, fresh] = mKindsOf.try_emplace(type);
        if (fresh)
            known->second = {(platform::ComponentCast<Kinds>(&component) != nullptr)...};
        recent = {type, known->second};
        return recent.kinds;
    }

    template <size_t... Index>
    void File(platform::Component& component, const std::array<bool, sizeof...(Kinds)>& is,
              std::index_sequence<Index...>) {
        ((is[Index] ? std::get<Index>(mFound).push_back(static_cast<Kinds*>(&component)) : void()), ...);
    }

    const platform::World* mWorld = nullptr;
    uint64_t mVersion = 0;
    std::unordered_map<const platform::TypeInfo*, Mask> mKindsOf;
    std::array<Recent, kRecentSlots> mRecent{};
    std::tuple<std::vector<Kinds*>...> mFound;
};
