#pragma once

#include <string>

namespace platform {
class Component;
}

/// Reads the integer stored under `key` for `owner`, `fallback` when nothing is stored or there is no
/// process. A value outside [`low`, `high`] only a damaged store can hold: it reads as the nearest bound,
/// with one warning naming the key and the value while `reported` is false (which it then sets). The store
/// keeps the value until the owner writes it.
int ReadStoredInt(const platform::Component& owner, const std::string& key, int fallback, int low, int high,
                  bool& reported);
/// Writes `value` under `key` in the owner's process; nothing without one.
void WriteStoredInt(const platform::Component& owner, const std::string& key, int value);
/// Writes a warning line naming the owner's object; nothing without a process.
void WarnAbout(const platform::Component& owner, const std::string& text);
