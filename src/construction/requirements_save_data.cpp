/*
 * Treats a list as finished once no amount is above zero; negatives pass.
 */
#include "construction/requirements_save_data.h"

#include <algorithm>

bool RequirementsSaveData::IsCompleted() const {
    return std::none_of(items.begin(), items.end(),
                        [](const RequirementItem& item) { return item.amount > 0; });
}
