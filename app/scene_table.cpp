/*
 * Lists the construction sites of a scene as a Markdown table. RunSceneTable loads the scene into
 * a process of its own, ticks it once, and hands the world to CollectSites, whose rows
 * FormatSiteTable prints. The walk changes the world it reads: it makes the building of each
 * unbuilt site that has a template, so that sites inside buildings get rows too. CollectSites
 * therefore belongs on a world that can be thrown away afterwards.
 */
#include "app/scene_table.h"

#include <fmt/format.h>

#include "ads/constructor_reward_interactor.h"
#include "app/environment.h"
#include "app/exit_code.h"
#include "app/file_status.h"
#include "app/game_types.h"
#include "app/scene_loading.h"
#include "autopilot/site_reading.h"
#include "building_tree/constructor_base.h"
#include "configurable/configurable_extensions.h"
#include "construction/constructor_dependency.h"
#include "construction/constructor_prefs_dependency.h"
#include "construction/constructor_product_interactor.h"
#include "money/money_interactor.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"
#include "product_definitions/product_definition_base.h"

namespace app {

namespace {

using platform::GameObject;

// A site paid by a video has its pad among its own children.
const GameObject* VideoPad(const GameObject& site) {
    // Looks at direct children only and returns the first that carries the reward component, or
    // null when there is none.
    const platform::Transform& transform = site.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        const GameObject& child = transform.GetChild(i)->GetGameObject();
        if (child.GetComponent<ConstructorRewardInteractor>())
            return &child;
    }
    return nullptr;
}

// Copies what it needs into strings and plain values, so a row stays valid after the scene is
// unloaded. A site with a pad of its own is never marked as a video site, since the video pad is
// looked for only when OwnPad finds nothing.
SiteRow RowOf(const ConstructorBase& site) {
    const GameObject& object = site.GetGameObject();
    SiteRow row;
    row.path = SitePath(object);
    if (const GameObject* built = site.constructionTemplate.Get())
        row.builds = built->Name();
    row.position = object.GetTransform().Position();
    if (const GameObject* pad = OwnPad(object)) {
        row.pad = pad->GetTransform().Position();
        // A pad with a MoneyInteractor is priced by money alone; products are read only when it
        // has none.
        if (const auto* money = pad->GetComponent<MoneyInteractor>()) {
            row.money = money->moneyAmount;
        } else if (const auto* products = pad->GetComponent<ConstructorProductInteractor>()) {
            row.money = products->moneyAmount;
            for (const RequirementItem& item : products->requirements.items) {
                const ProductDefinitionBase* kind = item.productDefinition.Get();
                // A requirement whose definition is unset still shows its amount, as in "3
                // (none)", so the gap is visible in the table.
                row.products.push_back(fmt::format("{} {}", item.amount, kind ? kind->Name() : "(none)"));
            }
        }
    } else if (const GameObject* videoPad = VideoPad(object)) {
        row.pad = videoPad->GetTransform().Position();
        row.video = true;
    }
    // Unset references are skipped. Sites come first in the cell, then the stored keys with the
    // values they are compared to, such as "some-key = 2".
    for (const auto* dependency : object.GetComponents<ConstructorDependency>()) {
        for (const auto& other : dependency->constructors) {
            if (const ConstructorBase* needed = other.Get())
                row.dependsOn.push_back(SitePath(needed->GetGameObject()));
        }
    }
    for (const auto* dependency : object.GetComponents<ConstructorPrefsDependency>()) {
        for (const ConstructorPrefsDefinition& stored : dependency->definitons)
            row.dependsOn.push_back(fmt::format("{} = {}", stored.key, stored.value));
    }
    return row;
}

void Visit(GameObject& node, std::vector<SiteRow>& rows) {
    // The row is taken before the building is made, so it describes the site as it stands unbuilt.
    // A site that is already built gets a row but no second building.
    for (ConstructorBase* site : node.GetComponents<ConstructorBase>()) {
        rows.push_back(RowOf(*site));
        // Made as a purchase makes it, so that the sites it holds stand where they will stand.
        if (!site->isBuilt() && site->constructionTemplate)
            ConfigurableExtensions::TarnInstantiate(*site, site->constructionTemplate, &node.GetTransform());
    }
    // Children are walked after the sites above have made their buildings, and ChildCount is read
    // again on each pass, so objects added under this node are visited in the same walk.
    platform::Transform& transform = node.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i)
        Visit(transform.GetChild(i)->GetGameObject(), rows);
}

// The g format drops trailing zeros, so 1.5, 0, -2 prints as (1.5, 0, -2).
std::string Point(glm::vec3 point) {
    return fmt::format("({:g}, {:g}, {:g})", point.x, point.y, point.z);
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

std::vector<SiteRow> CollectSites(platform::World& world) {
    std::vector<SiteRow> rows;
    // Roots are copied: making a building adds objects, never roots, but the walk should not depend on it.
    std::vector<GameObject*> roots;
    for (const auto& root : world.Roots())
        roots.push_back(root.get());
    // Depth first, so a site's row comes before the rows of the sites inside its building.
    for (GameObject* root : roots)
        Visit(*root, rows);
    return rows;
}

std::string FormatSiteTable(const std::vector<SiteRow>& rows) {
    std::string table =
        "| Site | Builds | Site at | Pad at | Price | Depends on |\n|---|---|---|---|---|---|\n";
    for (const SiteRow& row : rows) {
        // A video site reads "a video", a site with a pad shows its money, and one without a pad
        // stays blank. Products replace that text and keep the money only when it is above zero: 3
        // Plank and 1 Pipe with 50 money give "3 Plank, 1 Pipe + 50", and with 0 money just "3
        // Plank, 1 Pipe".
        std::string price = row.video ? "a video" : row.pad ? std::to_string(row.money) : "";
        if (!row.products.empty())
            price = Joined(row.products) + (row.money > 0 ? " + " + price : "");
        table += fmt::format("| {} | {} | {} | {} | {} | {} |\n", row.path, row.builds, Point(row.position),
                             row.pad ? Point(*row.pad) : "", price, Joined(row.dependsOn));
    }
    return table;
}

int RunSceneTable(const SceneTableOptions& options, ProgramContext& context) {
    RegisterGameTypes();
    const std::filesystem::path scenePath = ScenePath(options.scene, context.environment);
    // Checked ahead of the load so that a missing file gives one plain message with its path; the
    // exit code is the same as for a scene with problems.
    if (StatusOf(scenePath).state != FileStatus::State::Present) {
        context.err << fmt::format("oilport: no scene file at {}\n", scenePath.string());
        return kExitBadData;
    }
    // Held in memory and empty at the start, so the table doesn't depend on a player's saved
    // progress. Declared before the process that is given it, so it is destroyed after it.
    platform::MemoryStore store;
    platform::Process process(store, platform::FakeServices::Make);
    platform::World& world = process.GetWorld();
    std::vector<Problem> problems;
    if (!LoadScene(world, SceneName(options.scene), platform::SceneDocument::Read(scenePath),
                   AssetsFolder(context.environment), problems)) {
        for (const Problem& problem : problems)
            context.err << problem.Format() << '\n';
        return kExitBadData;
    }
    // The first frame's start pass: shops are made and their sites set up, as on a fresh install.
    world.Tick(1.0 / 60.0);
    // Must come before UnloadScene, because the walk reads live objects.
    context.out << FormatSiteTable(CollectSites(world));
    world.UnloadScene();
    return kExitOk;
}

}  // namespace app
