#pragma once

#include <QRect>
#include <QSize>

// Layouts are given in twips: 1/1440 inch, 15 to a logical pixel at 96 dpi.
// Qt's own high-DPI scaling then keeps the physical sizes.
constexpr int twipsToPixels(int twips)
{
    return (twips + (twips >= 0 ? 7 : -7)) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}
