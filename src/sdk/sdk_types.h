#pragma once

/// Registers the SDK's components and its configuration asset with their authored fields; safe to call
/// more than once.
void RegisterSdkTypes();
