#pragma once

/// Registers the product kinds and the product item.
void RegisterProductDefinitionsTypes();
