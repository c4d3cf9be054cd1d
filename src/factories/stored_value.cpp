/*
 * Gives components integers kept in the process's preferences, with range checks on reading but
 * not on writing, and warnings that carry the owner's name.
 */
#include "factories/stored_value.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

using namespace platform;

// Needs low <= high, as std::clamp does. With bounds 0 and 30, a stored 1000000 returns 30 and
// warns once per flag; without a process the fallback is returned unclamped.
int ReadStoredInt(const Component& owner, const std::string& key, int fallback, int low, int high,
                  bool& reported) {
    Process* process = owner.GetProcess();
    if (!process)
        return fallback;
    const int stored = process->Prefs().GetInt(key, fallback);
    const int clamped = std::clamp(stored, low, high);
    if (clamped != stored && !reported) {
        reported = true;
        WarnAbout(owner, fmt::format("stores {} under '{}', outside [{}, {}]; it counts as {} until it is "
                                     "written again",
                                     stored, key, low, high, clamped));
    }
    return clamped;
}

void WriteStoredInt(const Component& owner, const std::string& key, int value) {
    if (Process* process = owner.GetProcess())
        process->Prefs().SetInt(key, value);
}

void WarnAbout(const Component& owner, const std::string& text) {
    if (Process* process = owner.GetProcess())
        process->GetLog().Warning(fmt::format("[TARN] '{}' {}", owner.GetGameObject().Name(), text));
}
