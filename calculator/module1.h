#pragma once

// Marks to one euro; bit pattern 0x4017C86D71F36263.
constexpr double conversionFactor = 5.94573;

// The entry flags shared by the main window's handlers.
struct Module1
{
    int converted = 0;
    int commaEntered = 0;
};
