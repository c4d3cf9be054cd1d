#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

/// The components of several kinds, each list in creation order, from one pass over the world: a look at
/// the scene asks for a score of kinds ten times a second, and a pass each would walk every component a
/// score of times. The lists are taken again when the world's structure changed (a component came or went,
/// an object changed parent), at most once a second of play, as a person notices what is new: they hold
/// handles, so what went meanwhile reads as gone. Which of them are active is asked at each look. Which
/// kinds a component is depends on its class alone, so it is worked out once per class met.
template <class... Kinds>
class Census {
public:
    /// Takes the lists again when `world` is another world, or its structure changed since the last time
    /// and a second has passed since then (`seconds` of play).
    void Refresh(const platform::World& world, double seconds) {
        // A clock that went back is a scene loaded again.
        const bool sameScene = &world == mWorld && seconds >= mLastSeconds;
        mLastSeconds = seconds;
        if (sameScene && (world.StructureVersion() == mVersion || seconds < mNextRefresh))
            return;
        mWorld = &world;
        mVersion = world.StructureVersion();
        mNextRefresh = seconds + kRefreshSeconds;
        std::apply([](auto&... found) { (found.clear(), ...); }, mFound);
        for (platform::Component* component : world.AllComponents())
            File(*component, KindsOf(*component), std::index_sequence_for<Kinds...>{});
    }

    /// All of a kind still there, active or not, in creation order.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> all;
        for (const platform::Ref<T>& handle : std::get<List<T>>(mFound)) {
            if (T* component = handle.Get())
                all.push_back(component);
        }
        return all;
    }
    /// The active ones of a kind, in creation order.
    template <class T>
    std::vector<T*> Active() const {
        std::vector<T*> active;
        for (const platform::Ref<T>& handle : std::get<List<T>>(mFound)) {
            if (T* component = handle.Get(); component && component->GetGameObject().ActiveInHierarchy())
                active.push_back(component);
        }
        return active;
    }
    /// The first active one of a kind, or none.
    template <class T>
    T* First() const {
        for (const platform::Ref<T>& handle : std::get<List<T>>(mFound)) {
            if (T* component = handle.Get(); component && component->GetGameObject().ActiveInHierarchy())
                return component;
        }
        return nullptr;
    }

private:
    template <class T>
    using List = std::vector<platform::Ref<T>>;
    static constexpr double kRefreshSeconds = 1.0;
    using Mask = std::array<bool, sizeof...(Kinds)>;
    /// A few hundred classes in a scene: a small table by address answers nearly every lookup without
    /// hashing, and the map the rest.
    static constexpr unsigned kRecentBits = 9;
    static constexpr size_t kRecentSlots = size_t{1} << kRecentBits;
    struct Recent {
        const platform::TypeInfo* type = nullptr;
        Mask kinds{};
    };

    const Mask& KindsOf(platform::Component& component) {
        const platform::TypeInfo* type = &component.GetType();
        // Fibonacci hashing: class records lie at even strides, which a plain modulo would pile up.
        const uint64_t spread =
            static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
        Recent& recent = mRecent[spread >> (64 - kRecentBits)];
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
    double mNextRefresh = 0;
    double mLastSeconds = 0;
    std::tuple<List<Kinds>...> mFound;
};
