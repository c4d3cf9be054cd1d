#pragma once

#include <filesystem>
#include <string>

#include "autopilot/autopilot.h"

/// The pictures' sizes, in pixels.
struct PictureSize {
    static constexpr int kPlotWidth = 1200;
    static constexpr int kPlotHeight = 600;
    static constexpr int kMapSide = 1000;
};

/// The colour of the trail while `stage` constructions are done, as 0xRRGGBB: the map's key.
uint32_t StageColour(int stage);

/// Writes the money over the seconds of play as a PNG, with a marker and label at each construction; false
/// with `error` set when the file cannot be written.
bool DrawMoneyPlot(const PilotRecord& record, const std::filesystem::path& path, std::string& error);
/// Writes the scene seen from above as a PNG: the walkable floors seen (or, on open ground, the ground the
/// game went over), every pad, source and stack seen
/// (3 units square, labelled), and the way the character went, coloured by stage (StageColour).
bool DrawMap(const PilotRecord& record, const std::filesystem::path& path, std::string& error);
