#include "construction/upgrade_constructor.h"

void UpgradeConstructor::Build(bool animate) {
    if (mIsBuilt)
        return;
    BuildStructure(animate);
    // A restore must not upgrade again: the level is already stored by the facility.
    if (animate)
        RunActivators(animate);
}
