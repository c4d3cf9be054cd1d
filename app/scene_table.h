#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/command_line.h"
#include "app/program_context.h"

namespace platform {
class World;
}

namespace app {

/// One construction site as a designer reads it off the map.
struct SiteRow {
    /// The shop, then every site on the way down to this one: "HarbourBase/mirel_2/BarrelGenerator".
    std::string path;
    /// The building the site makes; empty when it makes none (an upgrade).
    std::string builds;
    glm::vec3 position{0.0f};
    /// Where the player stands to pay; none for a site with no payment point.
    std::optional<glm::vec3> pad;
    int32_t money = 0;
    /// Paid by watching a rewarded video instead of money.
    bool video = false;
    /// Products the site wants besides money, as "3 Barrel".
    std::vector<std::string> products;
    /// What must hold before the site shows: other sites' paths, stored values as "key = value".
    std::vector<std::string> dependsOn;
};

/// Every site of the world's shops, including those inside buildings not yet built: each building is
/// made once under its site, as a purchase would, so that its own sites can be read at their places.
/// In depth-first order, sites before what their buildings hold.
std::vector<SiteRow> CollectSites(platform::World& world);
/// The rows as a Markdown table.
std::string FormatSiteTable(const std::vector<SiteRow>& rows);
/// `oilport scene-table`: loads the scene on a throwaway store, plays its first frame and prints the table.
int RunSceneTable(const SceneTableOptions& options, ProgramContext& context);

}  // namespace app
