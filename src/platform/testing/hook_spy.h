#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace platform::testing {

/// The hooks every HookSpy of the current process saw, in order, as "label.Hook" entries.
struct HookJournal {
    std::vector<std::string> entries;

    /// Entries of one hook kind ("FirstEnable"), as labels in order.
    std::vector<std::string> Of(std::string_view hook) const;
    /// Position of an entry, or -1.
    int IndexOf(std::string_view entry) const;
    size_t Count(std::string_view entry) const;
    void Clear() { entries.clear(); }
};

/// The journal of the running process.
HookJournal& Journal();

/// Records its lifecycle hooks into the process's journal and fails the running test when they come in
/// an order the engine promises never to produce (enabled twice, started twice, a hook after destroy).
class HookSpy : public Component {
public:
    explicit HookSpy(std::string spyLabel = {}) : label(std::move(spyLabel)) {}

    std::string label;

    void OnCreate() override;
    void OnEnable() override;
    void OnFirstEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Registers the spy's type so that copies keep their label.
    static void RegisterType();

private:
    void Record(std::string_view hook);

    bool mCreatedSeen = false;
    bool mEnabledNow = false;
    bool mStartedSeen = false;
    bool mDestroyedSeen = false;
};

}  // namespace platform::testing
