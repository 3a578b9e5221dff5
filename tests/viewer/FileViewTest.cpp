#include "text/StatusMeter.h"
#include "viewer/ViewFixture.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

using FileViewTest = ViewTest;

TEST_F(FileViewTest, ShowsTheLoadedFileFromItsFirstLine)
{
    OpenLines(100);
    EXPECT_EQ(m_view.GetFirstLine(), 0);
    EXPECT_EQ(m_view.GetLineCount(), 100);
    ASSERT_GT(m_view.GetRows(), 0);
    // One line more than the rows is held, so the size is rows + 1 as long as the file reaches
    // that far.
    ASSERT_EQ(m_view.GetVisibleLines().size(), static_cast<std::size_t>(m_view.GetRows() + 1));
    EXPECT_EQ(m_view.GetVisibleLines().front(), "line 1");
    EXPECT_EQ(m_view.verticalScrollBar()->value(), 0);
}

// The two answers differ on purpose: the count is 1, but there is no visible line, so front() must
// not be called here. The grab paints the view in that state.
TEST_F(FileViewTest, EmptyFileCountsOneLineAndShowsNone)
{
    Open("");
    EXPECT_EQ(m_view.GetLineCount(), 1);
    EXPECT_TRUE(m_view.GetVisibleLines().empty());
    EXPECT_FALSE(m_view.grab().isNull());
}

TEST_F(FileViewTest, ThumbAtTheEndShowsTheLastLineAtTheTop)
{
    OpenLines(1000);
    // 100 percent of 1000 lines would be index 1000, one past the end, so the view stops at 999.
    // The bar then reads 999 * 100 / 1000 = 99, not the 100 it was dragged to.
    DragThumbTo(100);
    EXPECT_EQ(m_view.GetFirstLine(), 999);
    ASSERT_EQ(m_view.GetVisibleLines().size(), 1u);
    EXPECT_EQ(m_view.GetVisibleLines().front(), "line 1000");
    EXPECT_EQ(m_view.verticalScrollBar()->value(), 99);
    DragThumbTo(50);
    EXPECT_EQ(m_view.GetFirstLine(), 500);
}

TEST_F(FileViewTest, TwoLinesDownFromTheSecondToLastLineMovesOne)
{
    OpenLines(10);
    m_view.ScrollLines(8);
    ASSERT_EQ(m_view.GetFirstLine(), 8);
    // 8 + 2 would be index 10, past the last index 9, so the scroll is cut short instead of
    // refused. The bar follows with 9 * 100 / 10 = 90.
    m_view.ScrollLines(2);
    EXPECT_EQ(m_view.GetFirstLine(), 9);
    m_view.ScrollLines(2);
    EXPECT_EQ(m_view.GetFirstLine(), 9);
    EXPECT_EQ(m_view.verticalScrollBar()->value(), 90);
}

TEST_F(FileViewTest, ScrollingLineByLineMovesTheThumbWithoutJumpingBack)
{
    OpenLines(1000);
    for (int i = 0; i < 30; ++i)
        m_view.ScrollLines(1);
    EXPECT_EQ(m_view.GetFirstLine(), 30);
    EXPECT_EQ(m_view.verticalScrollBar()->value(), 3);
    m_view.ScrollColumns(4096);
    m_view.ScrollColumns(2);
    EXPECT_EQ(m_view.GetHorizontalOffset(), 4098 * m_view.GetCharWidth());
}

TEST_F(FileViewTest, ScrollBarActionsScrollByLinesAndPages)
{
    OpenLines(1000);
    QScrollBar* bar = m_view.verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_view.GetFirstLine(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(m_view.GetFirstLine(), 1 + m_view.GetRows());
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(m_view.GetFirstLine(), 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(FileViewTest, WheelScrollsThreeLinesANotchAndAddsUpFractions)
{
    OpenLines(100);
    // The pixel delta is empty, so only the angle delta of 120 units a notch counts. sendEvent
    // delivers at once, so the first line can be checked right after the call.
    const auto turn = [this](int delta) {
        QWheelEvent wheel(QPointF(10, 10), m_view.mapToGlobal(QPointF(10, 10)), QPoint(),
            QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view.viewport(), &wheel);
    };
    turn(-120);
    EXPECT_EQ(m_view.GetFirstLine(), 3);
    // Half a notch moves nothing but is remembered; the second half completes the notch and gives
    // the three lines.
    turn(-60);
    EXPECT_EQ(m_view.GetFirstLine(), 3);
    turn(-60);
    EXPECT_EQ(m_view.GetFirstLine(), 6);
    turn(240);
    EXPECT_EQ(m_view.GetFirstLine(), 0);
}

TEST_F(FileViewTest, PageAndArrowKeysScroll)
{
    OpenLines(1000);
    QTest::keyClick(&m_view, Qt::Key_PageDown);
    EXPECT_EQ(m_view.GetFirstLine(), m_view.GetRows());
    QTest::keyClick(&m_view, Qt::Key_Up);
    EXPECT_EQ(m_view.GetFirstLine(), m_view.GetRows() - 2) << "the arrows move two lines";
    // From GetRows() - 2 a whole page up would end at -2, so the view stops at 0.
    QTest::keyClick(&m_view, Qt::Key_PageUp);
    EXPECT_EQ(m_view.GetFirstLine(), 0);
}

TEST_F(FileViewTest, HorizontalScrollingNeverGoesLeftOfTheText)
{
    OpenLines(3);
    QScrollBar* bar = m_view.horizontalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(m_view.GetHorizontalOffset(), 0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(m_view.GetHorizontalOffset(), 30 * m_view.GetCharWidth());
    EXPECT_EQ(bar->value(), 0);
    // With the slider down Qt reports the new position as a drag, and letting go ends it. The bar
    // does not stay where it was dropped: 50 scrolls to column 128, and the bar then settles at 3.
    bar->setSliderDown(true);
    bar->setSliderPosition(50);
    bar->setSliderDown(false);
    EXPECT_EQ(m_view.GetHorizontalOffset(), 128 * m_view.GetCharWidth());
    EXPECT_EQ(bar->value(), 3);
    m_view.ScrollColumns(-1000);
    EXPECT_EQ(m_view.GetHorizontalOffset(), 0);
}

TEST_F(FileViewTest, LineNumbersMoveTheTextOrigin)
{
    OpenLines(3);
    EXPECT_GE(m_view.GetGutterWidth(), 6 * m_view.GetCharWidth());
    EXPECT_EQ(m_view.GetTextOrigin(), m_view.GetGutterWidth());
    // The left margin of 0.5 does not move the text on screen: without line numbers the origin is
    // 0.
    m_view.SetDisplayOptions({.lineNumbers = false, .header = true, .leftMargin = 0.5f});
    EXPECT_EQ(m_view.GetTextOrigin(), 0);
}

// Every six-digit number fits the strip with room to spare, in proportional fonts (the
// default, bold) as in fixed ones: line 760001 shows all its digits.
TEST_F(FileViewTest, TheNumberStripHoldsSixDigitsInEveryFont)
{
    struct Case {
        const char* family;
        int pixels;
        bool bold;
    };
    const Case cases[] = {{"Arial", 11, true}, {"DejaVu Sans", 11, true}, {"DejaVu Serif", 17, false},
        {"DejaVu Sans Mono", 13, false}, {"DejaVu Sans", 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family + std::string(" ") + std::to_string(c.pixels));
        QFont font(QString::fromLatin1(c.family));
        font.setPixelSize(c.pixels);
        font.setBold(c.bold);
        m_view.SetDisplayFont(&font);
        // The metrics are made for the viewport, so the widths are measured at the resolution of
        // the device the numbers are drawn on.
        const QFontMetrics metrics(font, m_view.viewport());
        // Different digits are tried because bold and proportional fonts need not give them the
        // same width. The comparison is strict, so a strip exactly as wide as the number fails.
        for (const char* number : {"760001", "888888", "000000", "444444"})
            EXPECT_GT(m_view.GetGutterWidth(), metrics.horizontalAdvance(QString::fromLatin1(number)))
                << number;
    }
}

TEST_F(FileViewTest, ReloadAfterEditAndShowFileStartOver)
{
    OpenLines(50);
    m_view.ScrollColumns(4);
    // The argument is the index of the line to show first. The sideways offset of four columns is
    // dropped as well.
    m_view.ReloadAfterEdit(20);
    EXPECT_EQ(m_view.GetFirstLine(), 20);
    EXPECT_EQ(m_view.GetHorizontalOffset(), 0);
    EXPECT_EQ(m_view.GetVisibleLines().front(), "line 21");
    ASSERT_TRUE(m_view.MarkText("line 21", "21", 20, true));
    // Opening another file resets both the position, from 20 to 0, and the mark set just above.
    OpenLines(5);
    EXPECT_EQ(m_view.GetFirstLine(), 0);
    EXPECT_EQ(m_view.GetMarkedText(), nullptr);
}

TEST_F(FileViewTest, AnEditShowsFromTheLineBeforeTheFirstChangedLine)
{
    OpenLines(50);
    // The second argument is a number of lines, not an end: 40 lines from index 10 leave 10 of the
    // 50. The view then starts at 10 - 1 = 9, the last line left.
    ASSERT_TRUE(m_doc.GetTextBuf()->EraseLines(10, 40));
    EXPECT_EQ(m_view.GetFirstLine(), 9);
    EXPECT_EQ(m_view.GetLineCount(), 10);
    EXPECT_EQ(m_view.GetVisibleLines().front(), "line 10");

    ASSERT_TRUE(m_doc.GetTextBuf()->EraseLines(0, 10));
    EXPECT_EQ(m_view.GetFirstLine(), 0);
    EXPECT_EQ(m_view.GetLineCount(), 1) << "an emptied buffer still counts one line";
    EXPECT_TRUE(m_view.GetVisibleLines().empty());
}

// Inside an edit group the notice waits for the group's end.
TEST_F(FileViewTest, PaintAfterAnEditFetchesTheLinesAgain)
{
    OpenLines(50);
    // The group lives until the test ends, so no notice of the two edits has reached the view when
    // grab() paints. The paint itself has to fetch the lines, which is why it comes before the
    // checks.
    const text::CTextBuf::EditGroup group(*m_doc.GetTextBuf());
    ASSERT_TRUE(m_doc.GetTextBuf()->ReplaceLine(0, "changed"));
    ASSERT_TRUE(m_doc.GetTextBuf()->EraseLines(20, 30));
    EXPECT_FALSE(m_view.grab().isNull());
    EXPECT_EQ(m_view.GetVisibleLines().front(), "changed");
    EXPECT_EQ(m_view.GetLineCount(), 20);
}

TEST_F(FileViewTest, MarkIsMeasuredOnTheDecodedText)
{
    Open("caf\xC3\xA9 bar\n");
    const std::string line(m_view.GetVisibleLines().front());
    ASSERT_TRUE(m_view.MarkText(line, "BAR", 0, false));
    ASSERT_NE(m_view.GetMarkedText(), nullptr);
    EXPECT_EQ(*m_view.GetMarkedText(), "BAR");
    // Offsets into the line are bytes: the accented letter takes two, so "bar" starts at byte 6
    // though it is the sixth character. The mark must start at the drawn width of those six bytes.
    EXPECT_EQ(m_view.GetMarkStart(), m_view.TextWidth(line, 6));
    EXPECT_GT(m_view.GetMarkEnd(), m_view.GetMarkStart());

    EXPECT_TRUE(m_view.MarkText(line, "zzz", 0, true)) << "not found: kept without width";
    EXPECT_EQ(m_view.GetMarkStart(), m_view.GetMarkEnd());
    m_view.ClearMark();
    EXPECT_EQ(m_view.GetMarkedText(), nullptr);
}

TEST_F(FileViewTest, DoubleClickMarksTheFirstOccurrenceOfTheWordAndNotifies)
{
    Open("x\nkeep the word and the word\n");
    QSignalSpy spy(&m_view, &viewer::CFileView::wordPicked);
    const std::string_view line = m_view.GetVisibleLines()[1];
    // One pixel into the second row, since the first row holds "x".
    const int y = m_view.GetLineHeight() + 1;
    // Inside the second "word": the mark goes to the first.
    const int x = m_view.GetTextOrigin() + m_view.TextWidth(line, 24) + 1;
    QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, {}, QPoint(x, y));
    ASSERT_NE(m_view.GetMarkedText(), nullptr);
    EXPECT_EQ(*m_view.GetMarkedText(), "word");
    EXPECT_EQ(m_view.GetMarkLine(), 1);
    // "word" occurs at offsets 9 and 22. The click at 24 falls in the second, yet the mark starts
    // at 9.
    EXPECT_EQ(m_view.GetMarkStart(), m_view.TextWidth(line, 9));
    EXPECT_EQ(spy.count(), 1);

    // Below the last line nothing happens.
    QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, QPoint(x, 10 * m_view.GetLineHeight()));
    QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, {}, QPoint(x, 10 * m_view.GetLineHeight()));
    EXPECT_EQ(spy.count(), 1);
}

// A meter that runs a check at each value.
class CheckingMeter : public text::StatusMeter {
public:
    // The check may refer to locals of the test, so the meter must be taken off the document
    // before those locals end.
    explicit CheckingMeter(std::function<void()> check) : m_check(std::move(check)) {}
    void SetMeter(int) override { m_check(); }

private:
    std::function<void()> m_check;
};

TEST_F(FileViewTest, PaintsNothingOfTheOldFileWhileTheNextLoads)
{
    OpenLines(10);
    // The meter moves on the window's thread while the load's job runs.
    bool moved = false;
    CheckingMeter meter([&] {
        // Without this flag the test would pass even if the meter never moved and none of the
        // checks below ran.
        moved = true;
        EXPECT_EQ(m_doc.GetTextBuf(), nullptr);
        EXPECT_TRUE(m_view.GetVisibleLines().empty());
        // repaint() paints before it returns, so the view is drawn in the middle of the load,
        // while there is no buffer.
        m_view.viewport()->repaint();
    });
    m_doc.SetStatusMeter(&meter);
    OpenLines(5000);
    // The meter is a local and the document belongs to the fixture, which outlives it, so the
    // pointer is cleared here.
    m_doc.SetStatusMeter(nullptr);
    EXPECT_TRUE(moved);
    EXPECT_EQ(m_view.GetLineCount(), 5000);
}

TEST_F(FileViewTest, DocumentClosingDropsTheVisibleLines)
{
    OpenLines(5);
    m_doc.DeleteContents();
    // The view must let go of its lines when the document drops its contents, and the paint after
    // that has to manage without them.
    EXPECT_TRUE(m_view.GetVisibleLines().empty());
    EXPECT_FALSE(m_view.grab().isNull());
}

} // namespace
