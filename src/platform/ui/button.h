#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/scene/component.h"
#include "platform/scene/input.h"

namespace platform {

/// A click listener bound in a template: an operation of a component, found by name through the
/// reflection registry when the click comes. Being a reference, it follows the copy when the template
/// is instantiated.
struct ButtonListener {
    Ref<Component> target;
    std::string operation;
    /// Passed to an operation that takes one integer, when `passArgument` is set.
    int argument = 0;
    bool passArgument = false;
};

/// A tappable button. A click reaches the authored listeners (`onClick`, in order) and then the ones
/// added at run time (in order), but only while the button is interactable, enabled and on an active
/// object, and no canvas group above it forbids interaction.
///
/// Listeners may add, remove or replace listeners from inside a click: a listener added during a click
/// first runs on the next one, a removed one is skipped from then on.
class Button : public Component, public Clickable {
public:
    bool interactable = true;
    /// Bound in templates; `RemoveAllListeners` leaves these alone.
    std::vector<ButtonListener> onClick;

    /// Adds a run-time listener; keep the connection to remove just this one.
    Connection AddListener(std::function<void()> listener) { return mListeners.Connect(std::move(listener)); }
    void RemoveListener(Connection& connection) { connection.Disconnect(); }
    /// Removes every run-time listener (authored ones stay).
    void RemoveAllListeners() { mListeners.DisconnectAll(); }
    /// Run-time listeners still connected.
    size_t ListenerCount() const { return mListeners.Count(); }

    /// The own flag and every enabled canvas group above (up to one that ignores its parents).
    bool IsInteractable() const;
    /// Delivers a tap: false, and nothing runs, when not interactable or not active and enabled.
    bool Click() override;
    /// Clicks delivered so far.
    int ClickCount() const { return mClickCount; }

private:
    void Invoke(const ButtonListener& listener, size_t index) const;

    Signal<> mListeners;
    int mClickCount = 0;
};

}  // namespace platform
