#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

/// The active components of several kinds, each list in creation order, from one pass over the world:
/// a look at the scene asks for a score of kinds ten times a second, and a pass each would walk every
/// component a score of times. Which kinds a component is depends on its class alone, so it is worked out
/// once per class met.
template <class... Kinds>
class Census {
public:
    explicit Census(const platform::World& world) {
        std::unordered_map<const platform::TypeInfo*, std::array<bool, sizeof...(Kinds)>> kindsOf;
        for (platform::Component* component : world.AllComponents()) {
            if (!component->GetGameObject().ActiveInHierarchy())
                continue;
            auto [known, fresh] = kindsOf.try_emplace(&component->GetType());
            if (fresh)
                known->second = {(platform::ComponentCast<Kinds>(component) != nullptr)...};
            File(*component, known->second, std::index_sequence_for<Kinds...>{});
        }
    }

    template <class T>
    const std::vector<T*>& Of() const {
        return std::get<std::vector<T*>>(mFound);
    }
    /// The first of a kind, or none.
    template <class T>
    T* First() const {
        const std::vector<T*>& found = Of<T>();
        return found.empty() ? nullptr : found.front();
    }

private:
    template <size_t... Index>
    void File(platform::Component& component, const std::array<bool, sizeof...(Kinds)>& is,
              std::index_sequence<Index...>) {
        ((is[Index] ? std::get<Index>(mFound).push_back(static_cast<Kinds*>(&component)) : void()), ...);
    }

    std::tuple<std::vector<Kinds*>...> mFound;
};
