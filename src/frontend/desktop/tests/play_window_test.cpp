#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <sstream>

#include "frontend/desktop/desktop_window.h"
#include "frontend/desktop/image_file.h"
#include "frontend/desktop/play_session.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/testing/temp_dir.h"

namespace frontend {
namespace {

using app::Environment;
using app::PlayOptions;
using app::ProgramContext;

// The committed picture of the sandbox at 1 s. A pixel counts as changed when a channel moved by more than
// the tolerance (text edges and the software rasteriser's rounding); the share allows a few glyphs. A
// change to the scene or the drawing that moves more updates the picture on purpose: run this test with
// OILPORT_UPDATE_PICTURES=1 and commit what it writes.
constexpr int kPictureTolerance = 24;
constexpr double kPictureShare = 0.005;
constexpr int kSearchRadius = 3;

bool Greyish(const std::array<uint8_t, 4>& pixel) {
    return std::abs(pixel[0] - pixel[1]) < 16 && std::abs(pixel[1] - pixel[2]) < 16 && pixel[0] > 120;
}

bool Sandy(const std::array<uint8_t, 4>& pixel) {
    return pixel[0] > 150 && pixel[0] - pixel[2] > 50;
}

/// Whether some pixel within the radius of `at` satisfies `wanted`.
template <class Wanted>
bool FoundNear(const Image& image, glm::vec2 at, Wanted wanted) {
    for (int dy = -kSearchRadius; dy <= kSearchRadius; ++dy) {
        for (int dx = -kSearchRadius; dx <= kSearchRadius; ++dx) {
            const auto pixel = image.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
            if (pixel && wanted(*pixel))
                return true;
        }
    }
    return false;
}

class PlayWindow : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    int Play(const PlayOptions& options, const PlayHooks& hooks, Environment environment = OffscreenAsked()) {
        ProgramContext context{mOut, mErr, std::move(environment)};
        return PlayInWindow(options, context, hooks);
    }
    static Environment OffscreenAsked() {
        Environment environment;
        environment.videoDriver = "offscreen";
        return environment;
    }
    PlayOptions Sandbox(double seconds) const {
        PlayOptions options;
        options.scene = "sandbox";
        options.store = mDir / "store.sqlite3";
        options.exitAfter = seconds;
        return options;
    }

    platform::testing::TempDir mDir;
    std::ostringstream mOut;
    std::ostringstream mErr;
};

TEST_F(PlayWindow, ShowsThePlayerWhereTheCameraPutsItAndTheMoney) {
    PlayOptions options = Sandbox(1.0);
    options.screenshotAt = 1.0;
    options.screenshot = mDir / "sandbox.png";
    int frames = 0;
    std::optional<glm::vec2> player;
    Image picture;
    DrawnText money;
    PlayHooks hooks;
    hooks.frameDrawn = [&](platform::Process& process, DesktopWindow& window) {
        if (++frames != 60)
            return;
        const platform::GameObject* body = process.GetWorld().FindWithTag("Player");
        ASSERT_NE(body, nullptr);
        // The body's box stands 1.8 high on the player's feet.
        player = window.LastView().ToPixel(body->GetTransform().Position() + glm::vec3(0.0f, 0.9f, 0.0f));
        picture = window.ReadPixels();
        if (const auto* text = window.Hud().TextAt("Canvas/MoneyText"))
            money = *text;
    };
    ASSERT_EQ(Play(options, hooks), 0) << mErr.str();

    ASSERT_TRUE(player);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    EXPECT_TRUE(FoundNear(picture, *player, Greyish)) << "no player at " << player->x << ", " << player->y;
    // Away from the player there is only ground.
    EXPECT_FALSE(FoundNear(picture, *player + glm::vec2(200.0f, 0.0f), Greyish));

    EXPECT_EQ(money.text, "400");
    ASSERT_GT(money.max.x - money.min.x, 4.0f);
    ASSERT_GT(money.max.y - money.min.y, 4.0f);
    int lit = 0;
    for (int y = static_cast<int>(money.min.y); y < static_cast<int>(money.max.y); ++y) {
        for (int x = static_cast<int>(money.min.x); x < static_cast<int>(money.max.x); ++x) {
            const auto pixel = picture.At(x, y);
            lit += pixel && (*pixel)[0] > 180 && (*pixel)[1] > 180 && (*pixel)[2] > 180;
        }
    }
    EXPECT_GT(lit, 5) << "the money text's box is empty";

    std::string error;
    const auto written = frontend::ReadPng(*options.screenshot, error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->rgba, picture.rgba) << "the --screenshot file is not the frame at 1 s";
    const std::filesystem::path reference = std::filesystem::path(OILPORT_APP_TEST_DATA) / "sandbox-1s.png";
    if (std::getenv("OILPORT_UPDATE_PICTURES")) {
        ASSERT_TRUE(frontend::WritePng(reference, picture, error)) << error;
    }
    const auto expected = frontend::ReadPng(reference, error);
    ASSERT_TRUE(expected) << error;
    EXPECT_LE(frontend::DifferingShare(picture, *expected, kPictureTolerance), kPictureShare)
        << "the sandbox no longer looks as " << reference << " shows";
}

TEST_F(PlayWindow, AWalkOntoSiteAShowsTheBuildingItBuilds) {
    PlayOptions options = Sandbox(6.0);
    options.script = std::filesystem::path(OILPORT_DEFAULT_ASSETS) / "scripts" / "sandbox-tour.json";
    // B's pad (3 x 3 around (6, 0, 6)) belongs to the building A builds, 3.7 s into the tour. Looked at
    // near its front corner, clear of the price label over its middle.
    const glm::vec3 padB{5.0f, 0.04f, 4.9f};
    std::map<int, bool> padShown;
    int frames = 0;
    PlayHooks hooks;
    hooks.frameDrawn = [&](platform::Process&, DesktopWindow& window) {
        ++frames;
        if (frames != 120 && frames != 360)
            return;
        const auto at = window.LastView().ToPixel(padB);
        ASSERT_TRUE(at);
        ASSERT_TRUE(at->x >= 0 && at->y >= 0 && at->x < 1280 && at->y < 720) << "B is out of the picture";
        padShown[frames] = FoundNear(window.ReadPixels(), *at, Sandy);
    };
    ASSERT_EQ(Play(options, hooks), 0) << mErr.str();
    EXPECT_FALSE(padShown.at(120)) << "B is there before A is built";
    EXPECT_TRUE(padShown.at(360)) << "B is missing after A is built";
}

TEST_F(PlayWindow, DrawsOnAfterAOnePixelWindowAndALostContext) {
    std::map<int, std::pair<int, int>> sizes;
    int drawsAtEnd = 0;
    int frames = 0;
    PlayHooks hooks;
    hooks.frameDrawn = [&](platform::Process&, DesktopWindow& window) {
        ++frames;
        if (frames == 10)
            window.Resize(1, 1);
        if (frames == 20)
            window.LoseContextForTesting();
        if (frames == 30)
            window.Resize(320, 200);
        if (frames == 15 || frames == 50) {
            const Image picture = window.ReadPixels();
            sizes[frames] = {picture.width, picture.height};
        }
        if (frames == 50 && window.Scene())
            drawsAtEnd = window.Scene()->LastDrawCount();
    };
    ASSERT_EQ(Play(Sandbox(1.0), hooks), 0) << mErr.str();
    EXPECT_EQ(sizes.at(15), std::make_pair(1, 1));
    EXPECT_EQ(sizes.at(50), std::make_pair(320, 200));
    // The ground, the pads and the player at least.
    EXPECT_GE(drawsAtEnd, 3);
}

TEST_F(PlayWindow, ClosingTheWindowEndsTheRunAsAPlayerLeaving) {
    // SDL turns SIGTERM into the window's quit, as closing it or Escape does.
    PlayOptions options = Sandbox(10.0);
    options.script = std::filesystem::path(OILPORT_DEFAULT_ASSETS) / "scripts" / "sandbox-tour.json";
    int frames = 0;
    PlayHooks hooks;
    hooks.frameDrawn = [&](platform::Process&, DesktopWindow&) {
        if (++frames == 300)
            std::raise(SIGTERM);
    };
    ASSERT_EQ(Play(options, hooks), 0) << mErr.str();
    EXPECT_EQ(frames, 300);
    EXPECT_NE(mOut.str().find("300 frames, 5 s of play"), std::string::npos) << mOut.str();
    // A was built at 3.7 s, and the store holds it.
    EXPECT_NE(mOut.str().find("built Sandbox_A"), std::string::npos) << mOut.str();
    EXPECT_NE(mOut.str().find("total-construction-count 1"), std::string::npos) << mOut.str();
}

TEST_F(PlayWindow, RefusesToDrawOffscreenUnasked) {
    // SDL falls back to drawing offscreen when it finds no display; only a request makes that a window.
    const int code = Play(Sandbox(1.0), {}, Environment{});
    EXPECT_EQ(code, 3);
    EXPECT_NE(mErr.str().find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << mErr.str();
    EXPECT_FALSE(std::filesystem::exists(mDir / "store.sqlite3"));
}

}  // namespace
}  // namespace frontend
