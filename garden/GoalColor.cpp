/*
 * Turns goal colours into colour indices and printable names. The enum's own numbers differ from
 * the indices (Red is 1 but has index 2), so a cast can't replace the switch.
 */
#include "garden/GoalColor.h"

int GoalColorIndex(GoalColor color) {
    switch (color) {
        case GoalColor::Red: return 2;
        case GoalColor::Blue: return 0;
        case GoalColor::Green: return 4;
        case GoalColor::Yellow: return 1;
        case GoalColor::Pink: return 3;
        case GoalColor::Cyan: return 5;
        case GoalColor::All: break;
    }
    return -1;
}

const char* GoalColorName(GoalColor color) {
    switch (color) {
        case GoalColor::All: return "All";
        case GoalColor::Red: return "Red";
        case GoalColor::Blue: return "Blue";
        case GoalColor::Green: return "Green";
        case GoalColor::Yellow: return "Yellow";
        case GoalColor::Pink: return "Pink";
        case GoalColor::Cyan: return "Cyan";
    }
    // Reached only by a number cast to the enum that matches none of its names.
    return "?";
}
