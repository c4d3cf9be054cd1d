#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Signal;

namespace detail {

/// The part of one handler's slot that its connections may see; owned by the signal.
struct SlotState {
    bool connected = true;
};

}  // namespace detail

/// A handle on one connected handler. Copies share it; it only observes the signal, so it stays safe to use
/// (and reads disconnected) after the signal is gone. Main thread only, like the signal.
class Connection {
public:
    /// A connection to nothing; Connected() is false.
    Connection() = default;

    /// Stops the handler from running again, even later in an Emit already under way. Safe to repeat.
    void Disconnect() {
        if (const auto slot = mSlot.lock()) {
            slot->connected = false;
        }
        mSlot.reset();
    }
    /// True while the handler is connected and its signal alive.
    bool Connected() const {
        const auto slot = mSlot.lock();
        return slot && slot->connected;
    }

private:
    template <class...>
    friend class Signal;

    explicit Connection(std::weak_ptr<detail::SlotState> slot) : mSlot(std::move(slot)) {}

    std::weak_ptr<detail::SlotState> mSlot;
};

/// Owns a connection and disconnects it when it dies or is overwritten; hold one per subscription in the
/// subscriber so a destroyed subscriber is never called.
class ScopedConnection {
public:
    /// Holds nothing.
    ScopedConnection() = default;
    /// Takes over a connection, usually straight from Connect.
    ScopedConnection(Connection connection) : mConnection(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : mConnection(std::exchange(other.mConnection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            mConnection.Disconnect();
            mConnection = std::exchange(other.mConnection, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { mConnection.Disconnect(); }

    /// Disconnects now rather than at destruction.
    void Disconnect() { mConnection.Disconnect(); }
    /// True while the held handler is connected and its signal alive.
    bool Connected() const { return mConnection.Connected(); }
    /// Gives up ownership without disconnecting.
    Connection Release() { return std::exchange(mConnection, {}); }

private:
    Connection mConnection;
};

/// A list of handlers called in subscription order. Emit works over the handlers connected when it began:
/// one connected during an Emit waits for the next, one disconnected during it (itself or another) is skipped
/// from then on. Handlers may connect, disconnect and Emit again from inside. The signal must not be
/// destroyed or moved from inside its own Emit. Not thread-safe: main thread only.
template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    /// Moving keeps existing connections working (they point at the slots, not at the signal).
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;
    ~Signal() = default;

    /// Appends a handler; the same function may be connected more than once and then runs once per
    /// connection. An empty function is not connected and gets an empty Connection.
    Connection Connect(std::function<void(Args...)> handler) {
        if (!handler) {
            return Connection();
        }
        // Dropping dead slots only when the vector would grow keeps Connect amortised O(1).
        if (mEmitDepth == 0 && mSlots.size() == mSlots.capacity()) {
            Prune();
        }
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        mSlots.push_back(slot);
        return Connection(std::weak_ptr<detail::SlotState>(slot));
    }

    /// Calls each handler connected when Emit began, in subscription order, with copies of args.
    void Emit(Args... args) {
        // Handlers connected from inside land past this count; slots are never removed mid-Emit, so the
        // first `count` entries are exactly the snapshot without copying anything.
        const std::size_t count = mSlots.size();
        EmitScope scope(*this);
        for (std::size_t i = 0; i < count; ++i) {
            // cannot hold a reference into mSlots across the call: a handler's Connect may reallocate it
            Slot* slot = mSlots[i].get();
            if (!slot->connected) {
                mPruneWanted = true;
                continue;
            }
            slot->handler(args...);
        }
    }

    /// Number of handlers still connected.
    std::size_t Count() const {
        return static_cast<std::size_t>(std::count_if(
            mSlots.begin(), mSlots.end(), [](const std::shared_ptr<Slot>& slot) { return slot->connected; }));
    }

    /// Disconnects every handler, as if each connection's Disconnect were called.
    void DisconnectAll() {
        for (const std::shared_ptr<Slot>& slot : mSlots) {
            slot->connected = false;
        }
        mPruneWanted = true;
        if (mEmitDepth == 0) {
            Prune();
        }
    }

private:
    struct Slot : detail::SlotState {
        std::function<void(Args...)> handler;
    };

    // Counts nested Emits and tidies up after the outermost one, even if a handler throws.
    class EmitScope {
    public:
        explicit EmitScope(Signal& signal) : mSignal(signal) { ++mSignal.mEmitDepth; }
        EmitScope(const EmitScope&) = delete;
        EmitScope& operator=(const EmitScope&) = delete;
        ~EmitScope() {
            if (--mSignal.mEmitDepth == 0 && mSignal.mPruneWanted) {
                mSignal.Prune();
            }
        }

    private:
        Signal& mSignal;
    };

    void Prune() {
        std::erase_if(mSlots, [](const std::shared_ptr<Slot>& slot) { return !slot->connected; });
        mPruneWanted = false;
    }

    std::vector<std::shared_ptr<Slot>> mSlots;
    int mEmitDepth = 0;
    bool mPruneWanted = false;
};

}  // namespace platform
