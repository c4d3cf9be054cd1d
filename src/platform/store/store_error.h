#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// Thrown when a preferences file cannot be opened as it is; the message names the file and the problem.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
