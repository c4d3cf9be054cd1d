#pragma once

#include "building_tree/building_base.h"

/// A shop: the building whose worker managers, jobs and allocators belong together.
class ShopBase : public BuildingBase {};
