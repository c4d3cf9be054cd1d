/*
 * Adds feedback to the base pull, which runs first. A null product gives none, and a missing sound
 * source silences only the clip, not the tap.
 */
#include "products/player_product_container.h"

#include "frame/lazy.h"
#include "frame/tarn_audio_source.h"
#include "platform/media/haptics.h"

using namespace platform;

void PlayerProductContainer::Pull(ProductItem* product, GameObject* interactor) {
    if (!product)
        return;
    ProductContainer::Pull(product, interactor);
    PlayHaptic(*this, HapticKind::Light);
    if (TarnAudioSource* source = Lazy::Of(*this).tarnAudioSource.Get(); source && !pullSound.empty()) {
        source->PlayOneShot(pullSound);
    }
}
