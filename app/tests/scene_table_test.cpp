#include <string>

#include <gtest/gtest.h>

#include "app/tests/app_test_support.h"

namespace app {
namespace {

using testing::Invoke;

// The sandbox as docs/sandbox.md lays it out: site A's pad, B inside A's building, C waiting for A.
TEST(SceneTable, ListsEverySiteWithItsPadPriceAndDependenciesSitesInsideUnbuiltBuildingsIncluded) {
    const testing::Invocation result = Invoke({"scene-table", "sandbox"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out,
              "| Site | Builds | Site at | Pad at | Price | Depends on |\n"
              "|---|---|---|---|---|---|\n"
              "| Sandbox/A | SandboxA | (0, 0, 0) | (0, 0, 6) | 100 |  |\n"
              "| Sandbox/A/B |  | (0, 0, 0) | (6, 0, 6) | 200 |  |\n"
              "| Sandbox/C |  | (0, 0, 0) | (-6, 0, 6) | 3 Barrel + 50 | Sandbox/A |\n");
}

// The ads scene's site "R" is paid by watching a video on its pad.
TEST(SceneTable, ASitePaidByAVideoShowsItsPadAndNoMoney) {
    const testing::Invocation result = Invoke({"scene-table", "ads"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("| Ads/R |  | (6, 0, -6) | (6, 0, -6) | a video |  |\n"), std::string::npos)
        << result.out;
}

TEST(SceneTable, AMissingOrBrokenSceneIsBadData) {
    testing::TempDir dir;
    const auto broken = dir.Path() / "broken.json";
    testing::WriteBytes(broken, "{\"objects\": [");
    const testing::Invocation missing = Invoke({"scene-table", "no-such-scene"});
    EXPECT_EQ(missing.code, 3);
    EXPECT_NE(missing.err.find("no-such-scene"), std::string::npos) << missing.err;
    const testing::Invocation bad = Invoke({"scene-table", broken.string()});
    EXPECT_EQ(bad.code, 3);
    EXPECT_NE(bad.err.find("broken.json"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "");
}

}  // namespace
}  // namespace app
