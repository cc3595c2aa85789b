// Painting helpers shared by the diagram, the cursor heads and the info bar: colours given as
// 0x00BBGGRR values, the raised silver panel, the "Arial" label fonts and top-anchored text.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <cstdint>

namespace vd::views {

inline constexpr std::uint32_t kSilver = 0xC0C0C0;
inline constexpr std::uint32_t kGray = 0x808080;
inline constexpr std::uint32_t kLightGray = 0xE0E0E0;

// A colour value 0x00BBGGRR as the painter's colour.
inline QColor bgrColour(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Raised panel over the rectangle (inclusive corners): silver, white and light gray edges at the
// top and left, black and gray edges at the bottom and right. The painter's state is kept.
void paintRaisedPanel(QPainter& p, const QRect& r);

// "Arial" at a height in the usual font-height sense: negative = character height in pixels,
// positive = cell height (character height plus internal leading).
QFont arialFont(int height, bool bold = false);
// Font height of a size in points on a device of dpiY pixels per inch (character height).
int pointsToFontHeight(int points, int dpiY);

// Draws text whose cell starts at (x, top).
void textOut(QPainter& p, int x, int top, const QString& text);

} // namespace vd::views
