#pragma once

#include "platform/scene/component.h"

/// A shop: the area whose worker managers, jobs and allocators belong together.
class ShopBase : public platform::Component {};
