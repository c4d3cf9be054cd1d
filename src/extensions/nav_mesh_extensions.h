#pragma once

namespace platform {
class NavMeshAgent;
}

/// Navigation helpers of the engine layer.
class NavMeshExtensions {
public:
    /// Largest float while a path is pending, invalid or without corners; else the length of the path
    /// through its corners.
    static float GetPathRemainingDistance(const platform::NavMeshAgent& agent);
};
