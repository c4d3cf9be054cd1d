#pragma once

#include <string>

namespace platform {
class GameObject;
}

/// The shop, then the site objects from the outermost down to `object`: "Sandbox/A/B".
std::string SitePath(const platform::GameObject& object);
/// The site's own payment point: the first object under `site` with a money or product payment point, not
/// inside the site's building or another site; null when it has none.
const platform::GameObject* OwnPad(const platform::GameObject& site);
