/*
 * Pulls a product in and then requests an interstitial; a null product returns before both, so
 * nothing is requested for it.
 */
#include "products/inhole_product_container.h"

#include "frame/ad_service.h"

void InholeProductContainer::Pull(ProductItem* product, platform::GameObject* interactor) {
    static_cast<void>(interactor);
    if (!product)
        return;
    PullProduct(*product, false);
    AdService::Current().showInterstitial(InterstitialPlacement::ResourceGive);
}
