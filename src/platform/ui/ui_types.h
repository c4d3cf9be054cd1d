#pragma once

namespace platform {

/// Registers the UI widgets and their authored fields; safe to call more than once.
void RegisterUiTypes();

}  // namespace platform
