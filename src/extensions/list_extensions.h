#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "platform/scene/process.h"

/// List helpers of the engine layer.
class ListExtensions {
public:
    /// An element at a uniformly random index, drawn from the process's engine generator; null for an
    /// empty list.
    template <class T>
    static const T* GetRandom(platform::Process& process, const std::vector<T>& myList) {
        if (myList.empty())
            return nullptr;
        return &myList[static_cast<size_t>(process.GetRandom().Range(0, static_cast<int>(myList.size())))];
    }

    /// Fisher-Yates from the end, drawing from the process's own shuffle generator (so shuffles do not
    /// disturb the engine's draws).
    template <class T>
    static void Shuffle(platform::Process& process, std::vector<T>& list) {
        platform::Random& random = process.ShuffleRandom();
        for (size_t n = list.size(); n >= 2; --n) {
            const auto k = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
            std::swap(list[k], list[n - 1]);
        }
    }
};
