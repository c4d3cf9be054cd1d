/*
 * Hands the authored duration to ScaleIn, which turns invalid values into 0.
 */
#include "building_tree/building.h"

void Building::Animate() {
    ScaleIn(appearDuration);
}
