#include "shell/core/window_layout.h"

#include <gtest/gtest.h>

using namespace vd::shell;

namespace {

// Tiles cover the area exactly: no gaps, no overlaps, nothing outside.
void expectCovers(const std::vector<WindowRect>& rects, int width, int height) {
    long long area = 0;
    for (const WindowRect& r : rects) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, width);
        EXPECT_LE(r.y + r.height, height);
        area += (long long)r.width * r.height;
    }
    EXPECT_EQ(area, (long long)width * height);
}

TEST(WindowLayout, TilesFillTheAreaExactly) {
    EXPECT_TRUE(tileRects(0, 800, 600).empty());
    EXPECT_EQ(tileRects(1, 801, 601), (std::vector<WindowRect>{{0, 0, 801, 601}}));
    EXPECT_EQ(tileRects(2, 1001, 600),
              (std::vector<WindowRect>{{0, 0, 500, 600}, {500, 0, 501, 600}}));
    // Three: two above, the third takes the whole lower row.
    EXPECT_EQ(tileRects(3, 800, 600), (std::vector<WindowRect>{
                                          {0, 0, 400, 300}, {400, 0, 400, 300}, {0, 300, 800, 300}}));
    for (int n = 1; n <= 12; ++n) {
        const auto rects = tileRects(n, 1277, 803);
        EXPECT_EQ(int(rects.size()), n);
        expectCovers(rects, 1277, 803);
    }
}

TEST(WindowLayout, CascadeKeepsAUsefulSize) {
    const auto two = cascadeRects(2, 1200, 800, 30);
    EXPECT_EQ(two, (std::vector<WindowRect>{{0, 0, 1170, 770}, {30, 30, 1170, 770}}));
    // Many windows start over at the top left instead of shrinking below two thirds.
    const auto many = cascadeRects(20, 1200, 800, 30);
    ASSERT_EQ(many.size(), 20u);
    for (const WindowRect& r : many) {
        EXPECT_GE(r.width * 3, 1200 * 2);
        EXPECT_GE(r.height * 3, 800 * 2);
        EXPECT_LE(r.x + r.width, 1200);
        EXPECT_LE(r.y + r.height, 800);
    }
    EXPECT_EQ(many[0].x, 0);
    EXPECT_GT(many[19].x + many[19].y, 0);
    EXPECT_TRUE(cascadeRects(3, 0, 800, 30).empty());
}

} // namespace

TEST(WindowLayout, TheMainWindowFitsTheAvailableArea) {
    const WindowRect area{0, 30, 1280, 770}; // 2560 x 1600 at scale 2, less a panel
    struct {
        WindowRect wanted, placed;
    } cases[] = {
        {{}, {0, 30, 1280, 770}},                        // never placed: the default, cut
        {{100, 100, 800, 600}, {100, 100, 800, 600}},    // inside: kept
        {{900, 500, 800, 600}, {480, 200, 800, 600}},    // past the right and bottom: moved in
        {{-50, 0, 3000, 2000}, {0, 30, 1280, 770}},      // larger than the area: cut
    };
    for (const auto& c : cases) EXPECT_EQ(fitMainWindow(c.wanted, area, 1280, 900), c.placed);
    EXPECT_EQ(fitMainWindow({}, {0, 0, 1920, 1080}, 1280, 900), (WindowRect{0, 0, 1280, 900}));
}
