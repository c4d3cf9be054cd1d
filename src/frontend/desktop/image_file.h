#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

/// A picture in 8-bit RGBA, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    /// The pixel at (x, y), or none outside the picture.
    std::optional<std::array<uint8_t, 4>> At(int x, int y) const;
};

/// Writes a PNG; false with `error` naming the file when it cannot.
bool WritePng(const std::filesystem::path& path, const Image& image, std::string& error);
/// Reads a PNG as RGBA; none with `error` naming the file when it cannot.
std::optional<Image> ReadPng(const std::filesystem::path& path, std::string& error);

/// The share of pixels in which some channel differs by more than `tolerance`; 1 when the sizes differ.
double DifferingShare(const Image& a, const Image& b, int tolerance);

}  // namespace frontend
