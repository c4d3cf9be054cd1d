/*
 * Runs the program's commands in-process against a temporary assets folder, to check how scenes
 * use names defined in template library files. The fixture writes one scene that refers to a
 * template and an asset it does not define, and each test chooses which libraries stand beside it
 * before calling a command. Results are judged by exit code and output text: 0 with the names
 * resolved, 3 with a problem naming the file and the place in it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/app_test_support.h"

namespace app {
namespace {

using testing::Invocation;
using testing::Invoke;

constexpr const char* kProducts = R"({"version": 1,
  "assets": [{"path": "Shared/Products/Crate", "type": "ProductDefinition"}]})";

// A shop whose one site sells for 25: the shop's template lives in a library, the scene only names it.
constexpr const char* kYardLibrary = R"({"version": 1, "templates": [{"path": "Shared/Yard", "object": {
  "name": "Yard", "components": [{"type": "Building"}],
  "children": [{"name": "A", "components": [{"type": "Constructor"}], "children": [
    {"name": "Pad", "position": {"x": 2, "y": 0, "z": 3}, "components": [
      {"type": "MoneyInteractor", "fields": {"moneyAmount": 25, "isPermanent": true}},
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": {"x": 3, "y": 1, "z": 3}}}]}]}]}}]})";

// Both references are short names. "Crate" matches the asset with the path Shared/Products/Crate,
// so these libraries also exercise lookup by the last part of a path.
constexpr const char* kYardScene = R"({"version": 1, "objects": [
  {"name": "Floors", "components": [{"type": "Floors", "fields": {"shops": [{"template": "Yard"}]}}]},
  {"name": "Source", "components": [{"type": "ProductAllocater", "fields": {"definitions": [{"asset": "Crate"}]}}]}
]})";

// GoogleTest builds a new fixture for each test, so libraries written by one test are not seen by
// another.
class TemplateLibraries : public ::testing::Test {
protected:
    TemplateLibraries() {
        std::filesystem::create_directories(mDir.Path() / "templates");
        std::filesystem::create_directories(mDir.Path() / "scenes");
        // Only the scene is written here. Libraries are left to the tests, because one of them
        // needs the folder empty.
        Write("scenes/yard.json", kYardScene);
    }

    void Write(const std::string& relative, const std::string& text) {
        testing::WriteBytes(mDir.Path() / relative, text);
    }
    std::string Path(const std::string& relative) const { return (mDir.Path() / relative).string(); }
    // Points the assets folder at the temporary one, which lets commands find the scene by its
    // bare name, "yard", as well as by a full path.
    Invocation Program(const std::vector<std::string>& args) const {
        Environment environment;
        environment.assets = mDir.Path().string();
        return Invoke(args, environment);
    }

    testing::TempDir mDir;
};

TEST_F(TemplateLibraries, CheckRunAndTheSiteTableKnowWhatTheLibrariesDefine) {
    Write("templates/products.json", kProducts);
    Write("templates/yard.json", kYardLibrary);

    const Invocation check = Program({"check", Path("scenes/yard.json")});
    EXPECT_EQ(check.code, 0) << check.out;
    // The whole output is compared, so even one extra warning line fails the test.
    EXPECT_EQ(check.out, Path("scenes/yard.json") + ": ok\n");

    const Invocation table = Program({"scene-table", "yard"});
    ASSERT_EQ(table.code, 0) << table.err;
    // The row combines values from the library: site A has no position and shows (0, 0, 0), while
    // its Pad supplies (2, 0, 3) and the price 25.
    EXPECT_NE(table.out.find("| Yard/A |  | (0, 0, 0) | (2, 0, 3) | 25 |  |"), std::string::npos)
        << table.out;

    const Invocation run =
        Program({"run", "--quiet", "--scene", "yard", "--store", Path("yard.sqlite3"), "--seconds", "1"});
    EXPECT_EQ(run.code, 0) << run.err;
}

TEST_F(TemplateLibraries, WithoutTheLibrariesTheirNamesDoNotResolve) {
    const Invocation check = Program({"check", Path("scenes/yard.json")});
    EXPECT_EQ(check.code, 3);
    // The place reads as indexes from 0: first object, first component, first entry of shops.
    EXPECT_NE(check.out.find("yard.json: /objects/0/components/0/fields/shops/0: no template has the path or "
                             "name 'Yard'"),
              std::string::npos)
        << check.out;
    // Expected from the same run as the missing template, so checking must go on after the first
    // unresolved name.
    EXPECT_NE(check.out.find("no asset has the path or name 'Crate'"), std::string::npos) << check.out;
}

TEST_F(TemplateLibraries, ABadLibraryStopsEveryCommandNamingTheLibrary) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        // Matched as a substring starting at the file name, so the temporary folder's path does
        // not matter.
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"objects in a library",
         {{"templates/products.json", R"({"version": 1, "objects": [{"name": "Stray"}]})"},
          {"templates/yard.json", kYardLibrary}},
         "products.json: /objects: a template library holds only assets and templates"},
        {"a misspelt field",
         {{"templates/products.json",
           R"({"version": 1, "assets": [{"path": "Shared/Products/Crate", "type": "ProductDefinition",
               "fields": {"prise": 5}}]})"},
          {"templates/yard.json", kYardLibrary}},
         "products.json: /assets/0/fields/prise: "},
        // Libraries load in file-name order: "a" cannot use what "b" defines.
        {"a library using a later one",
         {{"templates/a.json", R"({"version": 1, "assets": [{"path": "Shared/Products/Box",
               "type": "ProductDefinition", "fields": {"productItemTemplate": {"template": "Shared/Yard"}}}]})"},
          {"templates/b.json", kYardLibrary},
          {"templates/products.json", kProducts}},
         "a.json: /assets/0/fields/productItemTemplate: no template has the path or name 'Shared/Yard'"},
    };
    for (const Case& c : cases) {
        // Leftovers would change the next case: yard.json from the second would define Shared/Yard
        // beside the third's b.json.
        std::filesystem::remove_all(mDir.Path() / "templates");
        std::filesystem::create_directories(mDir.Path() / "templates");
        for (const auto& [file, text] : c.files)
            Write(file, text);
        const Invocation check = Program({"check", Path("scenes/yard.json")});
        EXPECT_EQ(check.code, 3) << c.what;
        EXPECT_NE(check.out.find(c.problem), std::string::npos) << c.what << ": " << check.out;
        const Invocation run =
            Program({"run", "--quiet", "--scene", "yard", "--store", Path("bad.sqlite3"), "--seconds", "1"});
        EXPECT_EQ(run.code, 3) << c.what;
        // The same problem is expected from each command, but check prints it to out, while run
        // and scene-table print it to err.
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << c.what << ": " << run.err;
        const Invocation table = Program({"scene-table", "yard"});
        EXPECT_EQ(table.code, 3) << c.what;
        EXPECT_NE(table.err.find(c.problem), std::string::npos) << c.what << ": " << table.err;
    }
    // Reversed, the same two libraries load.
    std::filesystem::remove(mDir.Path() / "templates/a.json");
    // Builds on the last case's files: b.json and products.json are still there, and c.json sorts
    // after b.json, so Shared/Yard is known when Box asks for it.
    Write("templates/c.json", R"({"version": 1, "assets": [{"path": "Shared/Products/Box",
        "type": "ProductDefinition", "fields": {"productItemTemplate": {"template": "Shared/Yard"}}}]})");
    EXPECT_EQ(Program({"check", Path("scenes/yard.json")}).code, 0);
}

}  // namespace
}  // namespace app
