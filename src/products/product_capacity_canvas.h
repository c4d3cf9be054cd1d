#pragma once

#include "products/product_capacity_canvas_base.h"

/// The capacity label placed in scenes.
class ProductCapacityCanvas : public ProductCapacityCanvasBase {};
