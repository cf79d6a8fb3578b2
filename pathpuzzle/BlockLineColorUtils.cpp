/*
 * Maps line colours to names, names back to colours, and colours to display values. Both name
 * functions must keep the same strings, so that a printed name parses back.
 */
#include "pathpuzzle/BlockLineColorUtils.h"

const char* BlockLineColorName(BlockLineColor color) {
    switch (color) {
        case BlockLineColor::Yellow: return "Yellow";
        case BlockLineColor::Blue: return "Blue";
        case BlockLineColor::River: return "River";
    }
    return "Unknown";
}

// The match is case-sensitive, and "Unknown" gives none.
std::optional<BlockLineColor> ParseBlockLineColor(std::string_view name) {
    if (name == "Yellow") return BlockLineColor::Yellow;
    if (name == "Blue") return BlockLineColor::Blue;
    if (name == "River") return BlockLineColor::River;
    return std::nullopt;
}

engine::Color BlockLineColorUtils::GetColor(BlockLineColor color) {
    switch (color) {
        case BlockLineColor::Yellow: return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
        case BlockLineColor::Blue: return {0.0f, 0.0f, 1.0f, 1.0f};
        // River gets this magenta, as does any value outside the enum.
        default: return {1.0f, 0.0f, 1.0f, 1.0f};
    }
}
