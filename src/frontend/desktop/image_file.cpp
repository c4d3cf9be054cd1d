/*
 * Holds pictures as rows of four-byte RGBA pixels from the top down, and reads, writes and
 * compares them. Functions that can fail report it through their return value and put a message
 * with the path into `error`.
 */
#include "frontend/desktop/image_file.h"

#include <cstdlib>
#include <memory>

#include <stb_image.h>
#include <stb_image_write.h>

namespace frontend {

// Pixels lie row after row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
// Relies on rgba holding width * height * 4 bytes.
std::optional<std::array<uint8_t, 4>> Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return std::nullopt;
    const size_t offset = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return std::array<uint8_t, 4>{rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]};
}

bool WritePng(const std::filesystem::path& path, const Image& image, std::string& error) {
    // The PNG writer trusts the sizes it is given, so a buffer that does not match them is turned
    // away before it could be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = path.string() + ": no picture to write";
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        error = path.string() + ": cannot write the PNG file";
        return false;
    }
    return true;
}

std::optional<Image> ReadPng(const std::filesystem::path& path, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes stb convert any picture to RGBA; `channels` receives the file's
    // own count, which is not needed. The pixels belong to stb and must be released with its own
    // function, on every way out.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load(path.c_str(), &width, &height, &channels, 4), &stbi_image_free);
    if (!pixels) {
        error = path.string() + ": not a readable picture (" + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    Image image{width, height, {}};
    image.rgba.assign(pixels.get(),
                      pixels.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return image;
}

// Gives the share of pixels in which some channel, alpha included, is off by more than the
// tolerance. One pixel of four with red off by 3 gives 0.25 at tolerance 2 and 0 at tolerance 3.
// Pictures of different sizes, and empty ones, count as wholly different.
double DifferingShare(const Image& a, const Image& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty())
        return 1.0;
    size_t differing = 0;
    for (size_t pixel = 0; pixel < a.rgba.size(); pixel += 4) {
        for (size_t channel = 0; channel < 4; ++channel) {
            if (std::abs(int(a.rgba[pixel + channel]) - int(b.rgba[pixel + channel])) > tolerance) {
                ++differing;
                // One channel is enough; going on would count the same pixel again and could push
                // the share above 1.
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

}  // namespace frontend
