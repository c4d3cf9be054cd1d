/*
 * Checks the PNG round trip, the pixel comparison and the error messages on small generated
 * pictures, using temporary folders for the files.
 */
#include <gtest/gtest.h>

#include "frontend/desktop/image_file.h"
#include "platform/testing/temp_dir.h"

namespace frontend {
namespace {

// Red alternates while green and blue carry the column and row, so swapped channels or shifted
// pixels change the data. Sides up to 26 keep x * 10 and y * 10 within a byte.
Image Checkers(int width, int height) {
    Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height) * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &image.rgba[static_cast<size_t>(y * width + x) * 4];
            pixel[0] = static_cast<uint8_t>((x + y) % 2 ? 255 : 0);
            pixel[1] = static_cast<uint8_t>(x * 10);
            pixel[2] = static_cast<uint8_t>(y * 10);
            pixel[3] = 255;
        }
    }
    return image;
}

TEST(ImageFileTest, WritesAndReadsThePixelsBack) {
    platform::testing::TempDir dir;
    // Unequal sides reveal a width and height that were swapped.
    const Image written = Checkers(7, 5);
    std::string error;
    ASSERT_TRUE(WritePng(dir.Path() / "a.png", written, error)) << error;
    const auto read = ReadPng(dir.Path() / "a.png", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->width, 7);
    EXPECT_EQ(read->height, 5);
    EXPECT_EQ(read->rgba, written.rgba);
    EXPECT_EQ(DifferingShare(*read, written, 0), 0.0);
}

TEST(ImageFileTest, CountsPixelsBeyondTheTolerance) {
    const Image a = Checkers(4, 4);
    Image b = a;
    // Pixel 0 changes by 5 in red, and pixel 5, at (1, 1), by 40 in blue (byte 4 * 5 + 2 = 22). A
    // tolerance of 10 counts the second alone; 4 counts both of the 16.
    b.rgba[0] = static_cast<uint8_t>(b.rgba[0] + 5);
    b.rgba[4 * 5 + 2] = static_cast<uint8_t>(b.rgba[4 * 5 + 2] + 40);
    EXPECT_DOUBLE_EQ(DifferingShare(a, b, 10), 1.0 / 16.0);
    EXPECT_DOUBLE_EQ(DifferingShare(a, b, 4), 2.0 / 16.0);
    EXPECT_DOUBLE_EQ(DifferingShare(a, Checkers(4, 3), 255), 1.0);
}

TEST(ImageFileTest, NamesTheFileItCannotRead) {
    platform::testing::TempDir dir;
    std::string error;
    EXPECT_FALSE(ReadPng(dir.Path() / "missing.png", error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    // The parent folder does not exist, so writing has to fail.
    EXPECT_FALSE(WritePng(dir.Path() / "no-such-folder" / "a.png", Checkers(2, 2), error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);
}

}  // namespace
}  // namespace frontend
