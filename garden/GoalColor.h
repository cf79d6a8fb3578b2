#pragma once

#include <cstdint>

// The goal colours of a level. Each but All stands for one colour index of
// the board's material list (0 blue, 1 yellow, 2 red, 3 pink, 4 green, 5 cyan).
enum class GoalColor : std::int32_t {
    All = 0,
    Red = 1,
    Blue = 2,
    Green = 3,
    Yellow = 4,
    Pink = 5,
    Cyan = 6,
};

// The colour index a goal colour stands for, or -1 for All and unknown values.
int GoalColorIndex(GoalColor color);
const char* GoalColorName(GoalColor color);
