#pragma once

#include <string>
#include <vector>

/// What a permanent container stores under its key: the definition names of its products, bottom first.
struct ProductContainerSaveData {
    std::vector<std::string> productItems;
};
