#pragma once

/// Registers the advertising components (the rate prompt, the rewarded sites, the treasure chest).
void RegisterAdsTypes();
