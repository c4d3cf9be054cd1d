/*
 * Draws the map and the money plot from a small made-up game record, reads the PNG files back with
 * cairo and judges them by size and by counts of exactly coloured pixels. Each test writes into
 * the fixture's temporary directory, and the last one checks that a failed write is reported.
 */
#include "autopilot/pictures.h"

#include <memory>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

/// A game that went east while nothing was built, then north after the first construction.
PilotRecord Game() {
    PilotRecord record;
    // Eleven points from x = 0 to 10 at stage 0, then ten points from z = 1 to 10 at stage 1. The
    // corner (10, 0, 0) belongs to stage 0.
    for (int i = 0; i <= 10; ++i)
        record.trail.push_back({glm::vec3(static_cast<float>(i), 0, 0), 0});
    for (int i = 1; i <= 10; ++i)
        record.trail.push_back({glm::vec3(10, 0, static_cast<float>(i)), 1});
    record.landmarks = {{Landmark::Kind::Site, "Shop/A", glm::vec3(10, 0, 0)},
                        {Landmark::Kind::Source, "Source", glm::vec3(-5, 0, 5)}};
    record.constructions = {{"Shop/A", 100, {}, 30.0}};
    // The fall from 300 to 200 at 30.0 matches the construction of Shop/A for 100.
    record.moneyCurve = {{0.0, 400}, {10.0, 300}, {20.0, 300}, {30.0, 200}, {40.0, 250}};
    return record;
}

// The returned Surface owns the image and destroys it. cairo reports a failed read through the
// surface's status, not a null pointer, so callers check the status first.
Surface Decode(const std::filesystem::path& path) {
    return Surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
}

/// Pixels of exactly that colour, opaque.
int Count(cairo_surface_t* image, uint32_t rgb) {
    // cairo requires a flush before the pixels are read directly, so that pending drawing is in
    // memory.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    int count = 0;
    for (int row = 0; row < cairo_image_surface_get_height(image); ++row) {
        // The stride is in bytes and may exceed four times the width, so the row is found on the
        // byte pointer before the cast to 32-bit pixels.
        const auto* pixels = reinterpret_cast<const uint32_t*>(data + row * stride);
        for (int column = 0; column < cairo_image_surface_get_width(image); ++column)
            count += pixels[column] == (0xff000000u | rgb);
    }
    return count;
}

class Pictures : public ::testing::Test {
protected:
    platform::testing::TempDir mDir;
};

TEST_F(Pictures, TheMapShowsTheWayColouredByStage) {
    std::string error;
    ASSERT_TRUE(DrawMap(Game(), mDir / "map.png", error)) << error;
    const Surface image = Decode(mDir / "map.png");
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image.get()), PictureSize::kMapSide);
    EXPECT_EQ(cairo_image_surface_get_height(image.get()), PictureSize::kMapSide);
    // Each leg is some 10 units of a 23-unit-wide picture, three pixels thick.
    EXPECT_GT(Count(image.get(), StageColour(0)), 500);
    EXPECT_GT(Count(image.get(), StageColour(1)), 500);
    // The trail holds stages 0 and 1, so the colour of stage 2 must not appear.
    EXPECT_EQ(Count(image.get(), StageColour(2)), 0);
}

TEST_F(Pictures, TheMapShowsTheWalkableFloorsItSaw) {
    PilotRecord record = Game();
    std::string error;
    ASSERT_TRUE(DrawMap(record, mDir / "open.png", error)) << error;
    // The floor spans x from 27 to 33, well past the way's end at x = 10.
    record.floors = {{"Ground", glm::vec3(30, 0, 0), 6, 6}};
    ASSERT_TRUE(DrawMap(record, mDir / "floor.png", error)) << error;
    const Surface open = Decode(mDir / "open.png");
    const Surface floor = Decode(mDir / "floor.png");
    // The floor lies beyond the way: the picture widens to hold it, and only the floor is ground.
    EXPECT_GT(Count(open.get(), 0xdcdcd2), 100000);
    EXPECT_GT(Count(floor.get(), 0xdcdcd2), 1000);
    // With a floor recorded, the ground colour must cover less than a quarter of what it covers
    // without one.
    EXPECT_LT(Count(floor.get(), 0xdcdcd2), Count(open.get(), 0xdcdcd2) / 4);
}

TEST_F(Pictures, ThePlotDrawsTheMoneyCurve) {
    std::string error;
    ASSERT_TRUE(DrawMoneyPlot(Game(), mDir / "plot.png", error)) << error;
    const Surface image = Decode(mDir / "plot.png");
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image.get()), PictureSize::kPlotWidth);
    EXPECT_EQ(cairo_image_surface_get_height(image.get()), PictureSize::kPlotHeight);
    // Blended edge pixels don't match these exact colours, so the lower bounds count solid strokes
    // alone.
    EXPECT_GT(Count(image.get(), 0x1f77b4), 500);
    EXPECT_GT(Count(image.get(), 0x888888), 100);
}

TEST_F(Pictures, AnUnwritablePathIsAnError) {
    std::string error;
    // The directory "missing" is not created here, so the file can't be opened, and the error must
    // name the path.
    EXPECT_FALSE(DrawMap(Game(), mDir / "missing" / "map.png", error));
    EXPECT_NE(error.find("missing/map.png"), std::string::npos) << error;
    // Emptied so that the map's message can't satisfy the check on the plot's.
    error.clear();
    EXPECT_FALSE(DrawMoneyPlot(PilotRecord{}, mDir / "missing" / "plot.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
