/*
 * Runs the check command in process over small scenes assembled from JSON text and over asset
 * files the program ships. The table-driven test splices the parts that differ into one of two
 * scene builders, writes the result to a temporary scene.json and compares the exit code and the
 * printed problem with what the case expects. The last test hands shipped files to the same
 * command and asks only for exit code 0.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/app_test_support.h"

namespace app {
namespace {

using testing::Invocation;
using testing::Invoke;

// A shop of two sites and a stack, each written by the case; the rest is what the rules need around them.
std::string Shop(const std::string& firstSite, const std::string& secondSite, const std::string& stack) {
    // The order of the children fixes the paths in the expected problems: the first site is
    // /objects/0/children/0 and Stack is /objects/0/children/3. Hall is a Building of its own, so
    // its Gate does not clash with a first site also called Gate. Yard is not one, so a second
    // site inside it still counts as the Shop's.
    return R"({"version": 1,
      "assets": [{"path": "Products/Crate", "type": "ProductDefinition"}],
      "objects": [{"name": "Shop", "components": [{"type": "Building"}], "children": [
        {"name": ")" +
           firstSite + R"(", "components": [{"type": "Constructor"}]},
        {"name": "Yard", "children": [{"name": ")" +
           secondSite + R"(", "components": [{"type": "Constructor"}]}]},
        {"name": "Hall", "components": [{"type": "Building"}], "children": [
          {"name": "Gate", "components": [{"type": "Constructor"}]}]},
        {"name": "Stack", "components": [)" +
           stack + R"(]}]}]})";
}

// Names the definition its saved count is recreated from, so beside a permanent container the
// permanence is the one thing left to complain about.
constexpr const char* kSavingLayout = R"({"type": "PalletteFactorySequencer", "fields": {"saveData": true,
    "definition": {"asset": "Crate"}}})";

// A pallet, with or without the child container its load sits in.
std::string Pallet(bool withLoad) {
    // ProductItem comes first, which makes the Pallette components/1 in the expected problem. The
    // leading std::string turns each + into string concatenation, as two bare literals cannot be
    // added.
    return std::string(
               R"({"version": 1, "objects": [{"name": "Pallet", "components": [{"type": "ProductItem"},
      {"type": "Pallette"}], "children": [)") +
           (withLoad ? R"({"name": "Load", "children": [{"name": "Grid", "components": [
             {"type": "ProductContainer"}, {"type": "FactorySequencer"}]}]})"
                     : R"({"name": "Load"})") +
           "]}]}";
}

TEST(AuthoringRules, CheckRefusesWhatWouldMixUpOrDoubleStoredProgress) {
    struct Case {
        const char* what;
        std::string scene;
        std::string problem;  // empty: the scene passes
    };
    const std::vector<Case> cases = {
        {"distinct sites",
         Shop("Gate", "Dock", std::string(R"({"type": "ProductContainer"}, )") + kSavingLayout), ""},
        // Keys are the building's chain and the site's name, however deep the site sits in its building.
        {"two sites of one name in one building",
         Shop("Dock", "Dock", R"({"type": "ProductContainer"}, {"type": "FactorySequencer"})"),
         "scene.json: /objects/0/children/0/components/0: two sites named 'Dock' in the building 'Shop' "
         "would share their stored keys; rename one"},
        {"a permanent container under a saving count",
         Shop("Gate", "Dock",
              std::string(R"({"type": "ProductContainer", "fields": {"isPermanent": true}}, )") +
                  kSavingLayout),
         "scene.json: /objects/0/children/3/components/1: PalletteFactorySequencer with 'saveData' restores "
         "its "
         "count onto a container that is permanent"},
        {"a saving count without a definition to recreate it from",
         Shop(
             "Gate", "Dock",
             R"({"type": "ProductContainer"}, {"type": "PalletteFactorySequencer", "fields": {"saveData": true}})"),
         "scene.json: /objects/0/children/3/components/1/fields/definition: PalletteFactorySequencer saves a "
         "stack count but has no 'definition'"},
        {"a layout without a definition that saves nothing",
         Shop("Gate", "Dock", R"({"type": "ProductContainer"}, {"type": "PalletteFactorySequencer"})"), ""},
        {"a pallet without a container for its load", Pallet(false),
         "scene.json: /objects/0/components/1: Pallette has no ProductContainer among its children"},
        {"a pallet whose load sits deeper among its children", Pallet(true), ""},
        {"a permanent container with a layout that saves nothing",
         Shop(
             "Gate", "Dock",
             R"({"type": "ProductContainer", "fields": {"isPermanent": true}}, {"type": "FactorySequencer"})"),
         ""},
    };
    for (const Case& c : cases) {
        // A folder per case, so that no case can read the scene.json of the one before.
        testing::TempDir dir;
        const auto scene = dir.Path() / "scene.json";
        testing::WriteBytes(scene, c.scene);
        const Invocation check = Invoke({"check", scene.string()});
        if (c.problem.empty()) {
            EXPECT_EQ(check.code, 0) << c.what << ": " << check.out;
            continue;
        }
        // A scene that breaks a rule exits with 3, apart from the 2 of a malformed command line.
        EXPECT_EQ(check.code, 3) << c.what;
        // The problem is printed behind the path the command was given, so the folder goes in
        // front of the expected text. Searching for it leaves room for other output.
        EXPECT_NE(check.out.find(dir.Path().string() + "/" + c.problem), std::string::npos)
            << c.what << ": " << check.out;
    }
}

TEST(AuthoringRules, EveryShippedSceneAndLibraryKeepsThem) {
    // The list is written out by hand: a further file is covered only once it is added here.
    for (const char* file : {"scenes/default.json", "scenes/factory.json", "scenes/fuel.json",
                             "scenes/logistics.json", "templates/products.json"}) {
        const Invocation check = Invoke({"check", std::string(OILPORT_DEFAULT_ASSETS) + "/" + file});
        EXPECT_EQ(check.code, 0) << file << ": " << check.out;
    }
}

}  // namespace
}  // namespace app
