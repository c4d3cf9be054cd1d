#include "factories/factories_types.h"

#include "factories/factory_sequencer.h"
#include "platform/scene/reflection/type_info.h"
#include "products/product_container_sequencer_base.h"
#include "products/products_types.h"

using platform::Register;

void RegisterFactoriesTypes() {
    RegisterProductsTypes();

    // Layouts.
    Register<FactorySequencer>("FactorySequencer", "FactorySequencer")
        .Base<ProductContainerSequencerBase>()
        .Field("_stackingOffsetY", &FactorySequencer::_stackingOffsetY)
        .Field("_stackingOffsetX", &FactorySequencer::_stackingOffsetX)
        .Field("_stackingOffsetZ", &FactorySequencer::_stackingOffsetZ)
        .Field("xStackingLimit", &FactorySequencer::xStackingLimit)
        .Field("zStackingLimit", &FactorySequencer::zStackingLimit)
        .Field("capacity", &FactorySequencer::capacity);
}
