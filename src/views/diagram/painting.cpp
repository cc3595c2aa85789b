/*
 * Supplies the panel, font and text helpers on top of QPainter, converting between font heights,
 * points and pixel sizes.
 */
#include "views/diagram/painting.h"
#include "views/ui_text.h"

#include <QFontMetricsF>
#include <cmath>

namespace vd::views {

void paintRaisedPanel(QPainter& p, const QRect& r) {
    p.save();
    p.fillRect(r, bgrColour(kSilver));
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(l, b, rt, b);
    p.drawLine(rt, t, rt, b);
    p.setPen(QPen(Qt::white, 1));
    // Stopping one pixel short leaves the top right and bottom left corners black; the inner light
    // gray lines do the same for the gray ones.
    p.drawLine(l, t, rt - 1, t);
    p.drawLine(l, t, l, b - 1);
    p.setPen(QPen(bgrColour(kGray), 1));
    p.drawLine(l + 1, b - 1, rt - 1, b - 1);
    p.drawLine(rt - 1, t + 1, rt - 1, b - 1);
    p.setPen(QPen(bgrColour(kLightGray), 1));
    p.drawLine(l + 1, t + 1, rt - 2, t + 1);
    p.drawLine(l + 1, t + 1, l + 1, b - 2);
    p.restore();
}

QFont arialFont(int height, bool bold) {
    QFont f("Arial");
    f.setStyleHint(QFont::SansSerif);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    int pixels = std::abs(height);
    if (height > 0) {
        // A cell height: take the share of the character height in the cell.
        f.setPixelSize(100);
        // Measuring at 100 pixels gives the ratio: if ascent and descent add up to 115, a cell
        // height of 23 becomes 20 pixels.
        QFontMetricsF fm(f);
        pixels = int(std::lround(height * 100 / (fm.ascent() + fm.descent())));
    }
    f.setPixelSize(pixels < 1 ? 1 : pixels);
    return f;
}

int pointsToFontHeight(int points, int dpiY) {
    return -int(std::lround(double(dpiY) * points / 72));
}

void textOut(QPainter& p, int x, int top, const QString& text) {
    // drawText expects the baseline, which lies one ascent below the top.
    p.drawText(x, top + p.fontMetrics().ascent(), text);
}

} // namespace vd::views
