/*
 * Checks the window geometry for a first run and for a stored position, using plain rectangles in
 * place of real screens, so no display is needed.
 */
#include "app/settings/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLine = 17;

// On common screens a first run fills three quarters of the available area, centred, and every
// pane shows several lines.
TEST(WindowPlacement, AFirstRunShowsEveryPane)
{
    // The last two areas do not start at the origin, which catches a layout that centres the
    // window but forgets the area's offset.
    for (const QRect area : {QRect(0, 0, 1600, 1000), QRect(0, 0, 1280, 800),
             QRect(0, 27, 1920, 1053), QRect(1600, 0, 1024, 768)}) {
        SCOPED_TRACE(area.width());
        const app::FirstRunLayout layout = app::FirstRunPlacement(area, kLine);
        EXPECT_EQ(layout.window.size(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
        // Leaves room for a pixel of rounding on each axis: a height of 1053 gives 789, which
        // cannot be centred exactly.
        EXPECT_LE((layout.window.center() - area.center()).manhattanLength(), 2);
        EXPECT_TRUE(area.contains(layout.window));
        EXPECT_GE(layout.panes.msgPane, kLine);
        EXPECT_GE(layout.panes.dirPane, 5 * kLine);
        EXPECT_GE(layout.panes.searchPane, 8 * kLine);
        EXPECT_GE(layout.panes.msgPaneC, 250);
        EXPECT_GT(layout.panes.filePane, layout.panes.msgPaneC);
        EXPECT_LE(layout.panes.msgPane + layout.panes.dirPane + layout.panes.searchPane,
            layout.window.height());
    }
}

TEST(WindowPlacement, AStoredWindowComesBackOntoAScreen)
{
    const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1600, 1000)};
    struct Case {
        const char* name;
        QRect stored;
        QRect placed;
    };
    // The oversized window overlaps the second screen more than the first, so it shrinks to fill
    // the second. The one off every screen keeps its size and lands in the first screen's bottom
    // right corner: 1280 - 700 = 580 and 800 - 500 = 300.
    const Case cases[] = {
        {"fits", {50, 50, 700, 500}, {50, 50, 700, 500}},
        {"on the second screen", {1400, 100, 800, 600}, {1400, 100, 800, 600}},
        {"larger than the screen", {10, 10, 3000, 2000}, {1280, 0, 1600, 1000}},
        {"off every screen", {5000, 4000, 700, 500}, {580, 300, 700, 500}},
        {"above and left of the first", {-400, -300, 700, 500}, {0, 0, 700, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::PlacedOnScreen(c.stored, screens), c.placed);
    }
}

} // namespace
