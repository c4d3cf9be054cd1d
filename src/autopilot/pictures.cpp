/*
 * Turns a record of play into two PNG pictures with cairo, one of the balance over time and one of
 * the scene from above. Both drawing functions work alike: a first pass over the record finds its
 * extent, small lambdas then map game values to pixels, shapes are painted from back to front, and
 * Write saves the result. The record is only read, and nothing is kept between calls. Cairo holds
 * the current colour and line width in the context, so each must be set before the shape that uses
 * it.
 */
#include "autopilot/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include <cairo.h>
#include <fmt/format.h>

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr std::array<uint32_t, 8> kStageColours{0xd62728, 0x1f77b4, 0x2ca02c, 0x9467bd,
                                                0xff7f0e, 0x17becf, 0x8c564b, 0xe377c2};
/// Units of ground around what was seen.
constexpr float kMapMargin = 4.0f;
/// Where the character can walk.
constexpr uint32_t kGroundColour = 0xdcdcd2;
/// A pad's side, units.
constexpr double kPadSide = 3.0;

void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                          alpha);
}

// Draws in the colour set last; `y` is the baseline, so the letters stand above it.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size) {
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

/// A picture of `width` × `height` pixels painted `background`, and the context that draws on it.
struct Canvas {
    Canvas(int width, int height, uint32_t background)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy),
          context(cairo_create(surface.get()), cairo_destroy) {
        // A new ARGB32 surface starts out transparent, so the background has to be painted first.
        SetColour(context.get(), background);
        cairo_paint(context.get());
    }

    // Declared before the context because the context is created from it; members are destroyed in
    // reverse, so the context goes first.
    Surface surface;
    Context context;
};

// Also the place where earlier trouble surfaces: cairo keeps a surface's error state, and writing
// a failed surface returns it. `error` is left untouched on success.
bool Write(cairo_surface_t* surface, const std::filesystem::path& path, std::string& error) {
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = fmt::format("{}: cannot be written ({})", path.string(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

// Drops the fraction and pads the seconds: 125.9 gives "2:05".
std::string Minutes(double seconds) {
    const auto whole = static_cast<int64_t>(std::floor(seconds));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

}  // namespace

// Negative stages count as 0, and the colours repeat after the eighth: stage 9 looks like stage 1.
uint32_t StageColour(int stage) {
    return kStageColours[static_cast<size_t>(std::max(stage, 0)) % kStageColours.size()];
}

bool DrawMoneyPlot(const PilotRecord& record, const std::filesystem::path& path, std::string& error) {
    constexpr double kLeft = 80, kRight = 30, kTop = 40, kBottom = 60;
    const double width = PictureSize::kPlotWidth - kLeft - kRight;
    const double height = PictureSize::kPlotHeight - kTop - kBottom;
    Canvas canvas(PictureSize::kPlotWidth, PictureSize::kPlotHeight, 0xffffff);
    cairo_t* cr = canvas.context.get();

    // Both maxima start at 1, so an empty or all-zero curve does not lead to a division by zero
    // below.
    double lastSeconds = 1;
    int32_t most = 1;
    for (const auto& [seconds, money] : record.moneyCurve) {
        lastSeconds = std::max(lastSeconds, seconds);
        most = std::max(most, money);
    }
    // The plot area is 1090 by 500 pixels: with 600 seconds in all, second 300 lands at 80 + 545 =
    // 625.
    const auto x = [&](double seconds) { return kLeft + width * seconds / lastSeconds; };
    // Pixel rows count downwards, so the highest balance lies at row 40 and zero on the axis at
    // row 540. Taking `money` as a double keeps the division from truncating.
    const auto y = [&](double money) { return kTop + height * (1.0 - money / most); };

    // Axes, with the end values at their ends.
    SetColour(cr, 0x000000);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, kLeft, kTop);
    cairo_line_to(cr, kLeft, kTop + height);
    cairo_line_to(cr, kLeft + width, kTop + height);
    cairo_stroke(cr);
    Text(cr, 8, kTop + 5, std::to_string(most), 14);
    Text(cr, 8, kTop + height, "0", 14);
    Text(cr, kLeft + width - 40, kTop + height + 22, Minutes(lastSeconds), 14);
    Text(cr, kLeft, kTop + height + 22, "0:00", 14);
    Text(cr, kLeft + width / 2 - 90, kTop + height + 45, "money over minutes of play", 14);

    // A marker at each construction, labelled, the labels stepping down so that close ones stay apart.
    for (size_t i = 0; i < record.constructions.size(); ++i) {
        const PilotConstruction& built = record.constructions[i];
        SetColour(cr, 0x888888);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, x(built.seconds), kTop);
        cairo_line_to(cr, x(built.seconds), kTop + height);
        cairo_stroke(cr);
        SetColour(cr, 0x333333);
        // Baselines run from row 54 to row 152 in steps of 14, then the ninth label starts at the
        // top again.
        Text(cr, x(built.seconds) + 3, kTop + 14 + 14.0 * static_cast<double>(i % 8), built.name, 11);
    }

    // Drawn after the markers so that the curve lies over them, and as one path so that its
    // corners are joined.
    SetColour(cr, 0x1f77b4);
    cairo_set_line_width(cr, 2.5);
    for (size_t i = 0; i < record.moneyCurve.size(); ++i) {
        const auto& [seconds, money] = record.moneyCurve[i];
        if (i == 0)
            cairo_move_to(cr, x(seconds), y(money));
        else
            cairo_line_to(cr, x(seconds), y(money));
    }
    cairo_stroke(cr);
    return Write(canvas.surface.get(), path, error);
}

bool DrawMap(const PilotRecord& record, const std::filesystem::path& path, std::string& error) {
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    const auto take = [&](glm::vec3 point) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minZ = std::min(minZ, point.z);
        maxZ = std::max(maxZ, point.z);
    };
    for (const TrailPoint& point : record.trail)
        take(point.position);
    for (const Landmark& landmark : record.landmarks)
        take(landmark.position);
    for (const FloorSighting& floor : record.floors) {
        // Two opposite corners are enough to bring the whole floor into the bounds.
        take(floor.centre - glm::vec3(floor.sizeX / 2, 0, floor.sizeZ / 2));
        take(floor.centre + glm::vec3(floor.sizeX / 2, 0, floor.sizeZ / 2));
    }
    // The bounds are still inverted when nothing was recorded; a small square around the origin
    // keeps the scale finite.
    if (minX > maxX) {
        minX = minZ = -1.0f;
        maxX = maxZ = 1.0f;
    }
    minX -= kMapMargin;
    minZ -= kMapMargin;
    maxX += kMapMargin;
    maxZ += kMapMargin;
    const double side = PictureSize::kMapSide;
    // One scale for both axes keeps the proportions. Bounds of 40 by 20 units give 25 pixels per
    // unit, and the shorter direction fills only half the picture.
    const double scale = side / std::max(maxX - minX, maxZ - minZ);
    // Seen from above with +x to the right and +z up the picture.
    const auto px = [&](float worldX) { return (worldX - minX) * scale; };
    const auto pz = [&](float worldZ) { return side - (worldZ - minZ) * scale; };

    Canvas canvas(PictureSize::kMapSide, PictureSize::kMapSide, 0xf2f2ee);
    cairo_t* cr = canvas.context.get();
    SetColour(cr, kGroundColour);
    // Half of the margin stays uncovered, so the ground reaches 2 units past the outermost points.
    if (record.floors.empty()) {
        // Open ground: what the game went over.
        cairo_rectangle(cr, px(minX + kMapMargin / 2), pz(maxZ - kMapMargin / 2),
                        (maxX - minX - kMapMargin) * scale, (maxZ - minZ - kMapMargin) * scale);
    }
    for (const FloorSighting& floor : record.floors) {
        // Cairo rectangles grow right and down from their corner, hence the least x and the
        // greatest z.
        cairo_rectangle(cr, px(floor.centre.x - floor.sizeX / 2), pz(floor.centre.z + floor.sizeZ / 2),
                        floor.sizeX * scale, floor.sizeZ * scale);
    }
    // One fill for all the rectangles; they wind the same way, so overlapping floors stay filled.
    cairo_fill(cr);

    for (const Landmark& landmark : record.landmarks) {
        const uint32_t colour = landmark.kind == Landmark::Kind::Site     ? 0xf0c060
                                : landmark.kind == Landmark::Kind::Source ? 0x80b0e0
                                                                          : 0x90d090;
        const double half = kPadSide / 2 * scale;
        SetColour(cr, colour);
        cairo_rectangle(cr, px(landmark.position.x) - half, pz(landmark.position.z) - half, 2 * half,
                        2 * half);
        cairo_fill(cr);
        SetColour(cr, 0x333333);
        Text(cr, px(landmark.position.x) - half, pz(landmark.position.z) + half + 14, landmark.name, 12);
    }

    cairo_set_line_width(cr, 3.0);
    // Segments are stroked one by one, so round ends are what closes the gaps at the bends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (size_t i = 1; i < record.trail.size(); ++i) {
        const TrailPoint& from = record.trail[i - 1];
        const TrailPoint& to = record.trail[i];
        // A segment takes the stage of its later point, so the colour changes on the stretch that
        // leads to the first point of a new stage.
        SetColour(cr, StageColour(to.stage));
        cairo_move_to(cr, px(from.position.x), pz(from.position.z));
        cairo_line_to(cr, px(to.position.x), pz(to.position.z));
        cairo_stroke(cr);
    }
    return Write(canvas.surface.get(), path, error);
}
