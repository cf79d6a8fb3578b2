#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The colour of a line on a path-puzzle block; connectors meet only their own colour.
enum class BlockLineColor : std::int32_t {
    Yellow = 0,
    Blue = 1,
    River = 2,
};

const char* BlockLineColorName(BlockLineColor color);
// The colour named exactly `name` ("Yellow", "Blue", "River"), or none.
std::optional<BlockLineColor> ParseBlockLineColor(std::string_view name);
