#include "construction/construction_types.h"

#include "construction/building_tree_types.h"
#include "construction/constructor.h"
#include "frame/frame_types.h"
#include "platform/reflection/type_info.h"

using platform::Register;

void RegisterConstructionTypes() {
    RegisterFrameTypes();
    RegisterBuildingTreeTypes();

    Register<Constructor>("Constructor", "Tarn.Engines.IAE.Main.Constructor")
        .Base<ConstructorBase>()
        .Field("focusWhenUnlocked", &Constructor::focusWhenUnlocked)
        .Field("isVisible", &Constructor::isVisible);
}
