#pragma once

#include <cstdint>

namespace platform {
class Component;
class Process;
}  // namespace platform

/// The player's session-wide state in one process.
class CurrentGame {
public:
    /// The balance's key in the preferences store.
    static constexpr const char* kMoneyKey = "money";
    /// What a fresh install starts with.
    static constexpr int32_t kStartingMoney = 400;

    /// The balance as a property over the process's store: every read goes to the store, every write
    /// stores at once and then refreshes the HUD's money text (when a HUD has registered). Adding and
    /// subtracting stick at the 32-bit limits instead of wrapping. Without a process (see
    /// Component::GetProcess), reads give the starting balance and writes do nothing.
    class Money {
    public:
        explicit Money(platform::Process* process) : mProcess(process) {}
        int32_t Get() const;
        void Set(int32_t value) const;
        operator int32_t() const { return Get(); }
        const Money& operator=(int32_t value) const {
            Set(value);
            return *this;
        }
        /// Adds `amount`, saturating at the 32-bit range.
        const Money& operator+=(int64_t amount) const;
        /// Subtracts `amount`, saturating at the 32-bit range.
        const Money& operator-=(int64_t amount) const;

    private:
        platform::Process* mProcess;
    };

    explicit CurrentGame(platform::Process& process) : money(&process) {}
    /// The game of the process `from` runs in: `CurrentGame::Of(*this).money += 125;`
    static CurrentGame Of(const platform::Component& from);

    Money money;

private:
    explicit CurrentGame(platform::Process* process) : money(process) {}
};
