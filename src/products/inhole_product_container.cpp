/*
 * Takes a dropped product into the container, then requests an interstitial; a null product
 * returns before either step.
 */
#include "products/inhole_product_container.h"

#include "frame/ad_service.h"
#include "platform/scene/process.h"

void InholeProductContainer::Pull(ProductItem* product, platform::GameObject* interactor) {
    static_cast<void>(interactor);
    if (!product)
        return;
    PullProduct(*product, false);
    if (platform::Process* process = GetProcess())
        AdService::Of(*process).showInterstitial(InterstitialPlacement::ResourceGive);
}
