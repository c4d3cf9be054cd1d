/*
 * Walks the listed sites in order and stops at the first one that is unbuilt or gone; an empty
 * list passes.
 */
#include "construction/constructor_dependency.h"

#include <fmt/format.h>

#include "building_tree/constructor_base.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

bool ConstructorDependency::Check() {
    for (size_t i = 0; i < constructors.size(); ++i) {
        const ConstructorBase* site = constructors[i].Get();
        if (site) {
            if (!site->isBuilt())
                return false;
            continue;
        }
        // The flag belongs to the component, not the entry, so repeated checks log only the first
        // missing site found.
        if (!mReportedMissing) {
            mReportedMissing = true;
            GetLog().Error(fmt::format(
                "[TARN] Dependency on '{}' lists no site at constructors[{}]; the site stays hidden",
                GetGameObject().Name(), i));
        }
        return false;
    }
    return true;
}
