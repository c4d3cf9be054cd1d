#pragma once

/// Something an Interactor can act on. Part of the engine layer; nothing in the game uses it yet.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    /// Acts with `value`.
    virtual void Interact(float value) = 0;
};
