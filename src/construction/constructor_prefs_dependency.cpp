#include "construction/constructor_prefs_dependency.h"

#include <optional>
#include <variant>

#include "platform/scene/process.h"
#include "platform/store/preferences_store.h"

bool ConstructorPrefsDependency::Check() {
    platform::Process* process = GetProcess();
    if (!process)
        return definitons.empty();
    const platform::PreferencesStore& prefs = process->Prefs();
    for (const ConstructorPrefsDefinition& definition : definitons) {
        // Only an integer counts: a float or text under the key would read as the default and could
        // pass by accident.
        const std::optional<platform::PrefEntry> stored = prefs.Find(definition.key);
        if (!stored || stored->Kind() != platform::PrefKind::Int ||
            std::get<int32_t>(stored->value) != definition.value)
            return false;
    }
    return true;
}
