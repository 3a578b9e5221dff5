/*
 * Tests two status widgets by their geometry and by the pixels they paint: a status bar whose
 * first pane doubles as a progress meter, and a bevelled cell that reports right clicks. The
 * rectangle calculations are static and checked from tables, without a window. The painting tests
 * set their own palette colours, grab the widget into an image and compare single pixels, so they
 * do not depend on the desktop theme.
 */
#include "app/status/StatWnd.h"
#include "app/status/StsMtr.h"

#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(StsMtr, MeterRectangle)
{
    struct Case {
        const char* name;
        QRect pane;
        int percent;
        QRect expected;
    };
    // The expected bar starts one pixel inside the pane, and its width fits (pane width - 1) *
    // percent / 100, rounded down: 200 * 50 / 100 is 100, and 89 * 1 / 100 is 0. A percentage of
    // 250 gives the same width as 100 would, 99.
    const Case cases[] = {
        {"full", QRect(0, 2, 200, 20), 100, QRect(1, 3, 199, 18)},
        {"half", QRect(0, 2, 201, 20), 50, QRect(1, 3, 100, 18)},
        {"narrow pane at 1%", QRect(0, 0, 90, 20), 1, QRect(1, 1, 0, 18)},
        {"over 100 stays in the pane", QRect(0, 0, 100, 20), 250, QRect(1, 1, 99, 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::CStsMtr::MeterRect(c.pane, c.percent), c.expected);
    }
}

class StsMtrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here the window owns the bar and deletes it, so the fixture has no delete of its
        // own.
        window.setStatusBar(bar);
        window.resize(900, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Renders the bar anew on each call and samples the pane's middle row, x pixels from its left
    // edge.
    QColor PixelInPane0(int x) const
    {
        const QRect pane = bar->GetItemRect(0);
        return bar->grab().toImage().pixelColor(pane.left() + x, pane.center().y());
    }

    QMainWindow window;
    app::CStsMtr* bar = new app::CStsMtr;
};

TEST_F(StsMtrTest, MeterPaintsAHighlightedBarAndHidesThePanesTexts)
{
    const QColor meter(0, 160, 90);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Highlight, meter);
    bar->setPalette(colours);
    bar->SetPositionText(QStringLiteral("/tmp/a.txt[1/10]"));
    bar->SetMeter(50);
    EXPECT_EQ(bar->GetPercent(), 50);
    EXPECT_EQ(bar->GetPaneText(), QStringLiteral(" "));
    EXPECT_EQ(PixelInPane0(5), meter);
    // At 50 percent the bar covers the left sample but not the one five pixels from the right end,
    // so the two together bound its length.
    EXPECT_NE(PixelInPane0(bar->GetItemRect(0).width() - 5), meter);
    bar->SetMeter(100);
    EXPECT_EQ(PixelInPane0(bar->GetItemRect(0).width() - 5), meter);
    bar->SetMeter(40); // a lower value does not erase the longer bar
    EXPECT_EQ(PixelInPane0(bar->GetItemRect(0).width() - 5), meter);
    // Zero ends the run: the bar disappears, the longest length is forgotten and the position
    // text, kept all along, can be read again.
    bar->SetMeter(0);
    EXPECT_EQ(bar->GetPercent(), 0);
    EXPECT_NE(PixelInPane0(5), meter);
    EXPECT_EQ(bar->GetPositionText(), QStringLiteral("/tmp/a.txt[1/10]"));
    bar->SetMeter(10); // a new run starts from its own value
    EXPECT_NE(PixelInPane0(bar->GetItemRect(0).width() / 2), meter);
    bar->SetMeter(0);
}

TEST_F(StsMtrTest, PositionPaneIsRightOfPaneZero)
{
    const QRect pane0 = bar->GetItemRect(0);
    const QRect pane1 = bar->GetItemRect(1);
    EXPECT_LT(pane0.right(), pane1.left());
    EXPECT_GE(pane1.width(), bar->fontMetrics().horizontalAdvance(QString(108, u' ')));
    EXPECT_EQ(bar->GetPaneText(), QStringLiteral("Ready"));
}

TEST(StatWnd, BevelInsetIsTheSmallerTenth)
{
    struct Case {
        QSize size;
        int inset;
    };
    // The inset is a tenth of the shorter side, rounded down: 35 by 19 gives 19 / 10 = 1, and 9 by
    // 100 gives 0, no inset at all.
    const Case cases[] = {{{40, 20}, 2}, {{9, 100}, 0}, {{200, 200}, 20}, {{35, 19}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        const QRect client(QPoint(0, 0), c.size);
        EXPECT_EQ(app::CStatWnd::BevelRect(client), client.adjusted(c.inset, c.inset, -c.inset, -c.inset));
    }
}

TEST(StatWnd, PaintsBevelAndReportsRightClicks)
{
    app::CStatWnd cell;
    int command = 0;
    cell.SetOwner(1101, [&command](int id) { command = id; });
    cell.resize(100, 40);
    cell.SetText(QString());
    QPalette colours;
    colours.setColor(QPalette::Button, QColor(192, 192, 192));
    colours.setColor(QPalette::Light, QColor(250, 250, 250));
    colours.setColor(QPalette::Dark, QColor(128, 128, 128));
    cell.setPalette(colours);
    const QImage image = cell.grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(192, 192, 192));
    // At 100 by 40 the inset is 4, so the light edge is column 4. The dark edge is sampled at
    // column 96, one past the right() of the inset rectangle, which is 95.
    EXPECT_EQ(image.pixelColor(4, 20), QColor(250, 250, 250));  // left edge of the bevel
    EXPECT_EQ(image.pixelColor(96, 20), QColor(128, 128, 128)); // right edge
    QTest::mouseClick(&cell, Qt::RightButton, {}, QPoint(1, 1));
    // The owner's callback receives this command number, not the 1101 given to SetOwner.
    EXPECT_EQ(command, 32784);
}

} // namespace
