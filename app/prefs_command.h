#pragma once

#include "app/command_line.h"
#include "app/program_context.h"

namespace app {

/// `oilport prefs`: get, set, delete, list or clear values of a store file. Returns the exit code.
int RunPrefs(const PrefsOptions& options, ProgramContext& context);

/// A stored value as `get` and `list` print it: integers in decimal, floats in shortest round-trip form,
/// text as stored.
std::string PrefValueText(const platform::PrefValue& value);

}  // namespace app
