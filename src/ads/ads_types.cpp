#include "ads/ads_types.h"

#include "ads/rate_us.h"
#include "frame/frame_types.h"
#include "platform/scene/reflection/type_info.h"

using platform::Register;

void RegisterAdsTypes() {
    RegisterFrameTypes();

    Register<RateUs>("RateUs", "RateUs");
}
