/*
 * Makes a shop appear by passing its fixed duration to the inherited ScaleIn.
 */
#include "actors/shop.h"

void Shop::Animate() {
    ScaleIn(kAppearSeconds);
}
