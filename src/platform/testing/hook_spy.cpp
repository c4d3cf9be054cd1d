/*
 * Checks the order of component lifecycle hooks while writing them to a journal shared by the
 * spies of one process. Each hook first tests the flags left by earlier hooks, then updates its
 * own flag and passes its name to Record(), which appends "label.Hook". A broken order adds a test
 * failure but does not stop the hook, so the journal still shows what really happened.
 */
#include "platform/testing/hook_spy.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

namespace platform::testing {

std::vector<std::string> HookJournal::Of(std::string_view hook) const {
    std::vector<std::string> labels;
    for (const std::string& entry : entries) {
        // Splits at the last dot because a label may contain dots itself: "door.left.Enable" gives
        // label "door.left" and hook "Enable".
        const size_t dot = entry.rfind('.');
        if (dot != std::string::npos && std::string_view(entry).substr(dot + 1) == hook) {
            labels.push_back(entry.substr(0, dot));
        }
    }
    return labels;
}

int HookJournal::IndexOf(std::string_view entry) const {
    auto found = std::find(entries.begin(), entries.end(), entry);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

size_t HookJournal::Count(std::string_view entry) const {
    return static_cast<size_t>(std::count(entries.begin(), entries.end(), entry));
}

HookJournal& Journal() {
    return Process::Current()->Statics<HookJournal>();
}

void HookSpy::RegisterType() {
    Register<HookSpy>("HookSpy", "Testing.HookSpy").Field("label", &HookSpy::label);
}

void HookSpy::Record(std::string_view hook) {
    if (mDestroyedSeen)
        ADD_FAILURE() << label << ": " << hook << " after OnDestroy";
    Journal().entries.push_back(label + "." + std::string(hook));
}

void HookSpy::OnCreate() {
    if (mCreatedSeen)
        ADD_FAILURE() << label << ": OnCreate twice";
    mCreatedSeen = true;
    Record("Create");
}

void HookSpy::OnEnable() {
    if (!mCreatedSeen)
        ADD_FAILURE() << label << ": OnEnable before OnCreate";
    if (mEnabledNow)
        ADD_FAILURE() << label << ": OnEnable twice without OnDisable";
    if (!IsActiveAndEnabled())
        ADD_FAILURE() << label << ": OnEnable while not active and enabled";
    mEnabledNow = true;
    Record("Enable");
}

void HookSpy::OnFirstEnable() {
    if (mStartedSeen)
        ADD_FAILURE() << label << ": OnFirstEnable twice";
    // mEnabledNow is set by OnEnable, so this also requires OnEnable to have run before the
    // first-enable hook.
    if (!mEnabledNow || !IsActiveAndEnabled())
        ADD_FAILURE() << label << ": OnFirstEnable while off";
    mStartedSeen = true;
    Record("FirstEnable");
}

void HookSpy::OnUpdate() {
    if (!mStartedSeen)
        ADD_FAILURE() << label << ": OnUpdate before OnFirstEnable";
    if (!IsActiveAndEnabled())
        ADD_FAILURE() << label << ": OnUpdate while off";
    Record("Update");
}

// Unlike OnUpdate, this does not report a spy that is switched off; it only requires that the
// first enable has happened.
void HookSpy::OnLateUpdate() {
    if (!mStartedSeen)
        ADD_FAILURE() << label << ": OnLateUpdate before OnFirstEnable";
    Record("LateUpdate");
}

void HookSpy::OnDisable() {
    if (!mEnabledNow)
        ADD_FAILURE() << label << ": OnDisable without OnEnable";
    mEnabledNow = false;
    Record("Disable");
}

void HookSpy::OnDestroy() {
    // A spy that was enabled must get OnDisable first; one that was never enabled may go straight
    // to OnDestroy.
    if (mEnabledNow)
        ADD_FAILURE() << label << ": OnDestroy while still enabled";
    // Recorded before the flag is set, since Record() would otherwise report this very hook as
    // coming after OnDestroy.
    Record("Destroy");
    mDestroyedSeen = true;
}

}  // namespace platform::testing
