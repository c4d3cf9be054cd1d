#pragma once

/// What the forklift's on-screen buttons reach through the game manager. The forklift implements it; while
/// no forklift exists the buttons do nothing.
class ForkliftControls {
public:
    virtual ~ForkliftControls() = default;

    /// The gear button was tapped.
    virtual void OnGearChangeButtonClicked() = 0;
    /// The exit button was tapped: the player climbs out and the forklift parks.
    virtual void Land() = 0;
};
