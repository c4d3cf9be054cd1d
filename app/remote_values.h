#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/problem.h"

namespace app {

/// The problems of a --remote-config document: each value the game reads must be of the kind it reads
/// (a value of another kind would silently read as the game's default). Keys the game does not read pass.
std::vector<Problem> CheckRemoteValues(const nlohmann::ordered_json& document, std::string_view fileName);

}  // namespace app
