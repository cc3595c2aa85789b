// Button glyphs of the graph page and the mark flag, drawn in code.
#pragma once

#include <QIcon>
#include <QImage>

namespace vd::views {

enum class GraphGlyph {
    Alti,
    Steig,
    Puls,
    Speed,
    SkiSpeed,
    Power,
    Cad,
    Temp,
    Dist,
    Time,
    Watch,
    ZoomIn,
    ZoomOut,
    Marke,
};

// A 24 x 24 glyph; channel glyphs take the channel's curve colour (0x00BBGGRR).
QIcon graphGlyph(GraphGlyph glyph, std::uint32_t colour = 0);

// The 16 x 16 flag set on the info bar at a mark; silver (0xC0C0C0) where it is transparent.
QImage markFlagImage();

} // namespace vd::views
