#pragma once

#include <optional>

/// The per-worker upgrade table both worker managers share: levels 1 to 3, nothing else.
struct WorkerLevels {
    /// Navigation speed of an unupgraded worker.
    static constexpr float kBaseSpeed = 3.5f;

    /// The level's speed factor; none outside 1 to 3.
    static std::optional<float> SpeedFactor(int level) {
        switch (level) {
            case 1:
                return 1.2f;
            case 2:
                return 1.5f;
            case 3:
                return 2.0f;
            default:
                return std::nullopt;
        }
    }
    /// The navigation speed of the level; none outside 1 to 3.
    static std::optional<float> Speed(int level) {
        const std::optional<float> factor = SpeedFactor(level);
        return factor ? std::optional<float>(*factor * kBaseSpeed) : std::nullopt;
    }
    /// A barrel worker's carry capacity at the level; none outside 1 to 3.
    static std::optional<int> Capacity(int level) {
        if (level < 1 || level > 3)
            return std::nullopt;
        return level + 1;
    }
};
