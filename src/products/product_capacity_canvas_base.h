#pragma once

#include "platform/scene/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

class ProductDefinitionBase;

/// The world-space label of a container: the product kind's icon and the count against the capacity, or
/// only the count and "FULL" once full. Facilities may show other quantities on it too.
class ProductCapacityCanvasBase : public platform::Component {
public:
    /// Icon of the product kind.
    platform::Ref<platform::Image> productImage;
    /// The count.
    platform::Ref<platform::TextLabel> capacityText;
    /// Show only the count, and "FULL" in red when full.
    bool hideMaxCap = false;

    /// Shows the definition's icon; called once on creation by the owning container or allocator.
    virtual void SetProductDefiniton(const ProductDefinitionBase* definiton);
    /// "3/8"; with `hideMaxCap`: "3" in black with the icon, or "FULL" in red without it when full.
    virtual void SetText(int products, int capacity);
};
