/*
 * Drives the view's line selection with synthetic mouse events and key clicks, then compares
 * anchor, end and top line with the expected values. Lines count from 0 in the file, while mouse
 * positions are given as rows of the view, so a clicked line is the view's top line plus the row.
 * A selection keeps the direction it was made in: the end may lie before the anchor. Dragging
 * outside the view starts auto-scrolling, which some tests leave to the timer and others step by
 * hand.
 */
#include "guisupport/ModalAnswer.h"
#include "viewer/ClipboardCommands.h"
#include "viewer/ViewFixture.h"

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using viewer::LineIndex;

class FileViewSelectTest : public ViewTest {
protected:
    // The middle of the row, so that a point never falls on the border between two lines.
    int RowY(int row) const { return row * m_view.GetLineHeight() + m_view.GetLineHeight() / 2; }

    // Mouse events as the pointer sends them, the left button held from press to release.
    void Send(QEvent::Type type, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // As Qt reports them: a move names no button of its own but lists the left one as held,
        // and a release names the left button but no longer lists it as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                         : Qt::LeftButton;
        QMouseEvent event(type, QPointF(point), m_view.viewport()->mapToGlobal(QPointF(point)),
            button, held, modifiers);
        // Delivered before the call returns, and also for points outside the viewport, which is
        // how the tests drag past its edges.
        QCoreApplication::sendEvent(m_view.viewport(), &event);
    }
    void Press(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, point, modifiers);
    }
    void Move(QPoint point) { Send(QEvent::MouseMove, point); }
    void Release(QPoint point) { Send(QEvent::MouseButtonRelease, point); }

    void ExpectSelection(bool marked, LineIndex anchor, LineIndex end)
    {
        const viewer::LineSelection& selection = m_view.GetSelection();
        EXPECT_EQ(selection.IsMarked(), marked);
        EXPECT_EQ(selection.Anchor(), anchor);
        EXPECT_EQ(selection.End(), end);
    }

    // Samples near the right edge, beyond the short text of the test lines, so the colour is the
    // row's background and not a glyph's.
    QColor PixelInRow(int row) const
    {
        const QImage image = m_view.viewport()->grab().toImage();
        return image.pixelColor(image.width() - 2, row * m_view.GetLineHeight() + 1);
    }
};

TEST_F(FileViewSelectTest, ClickSelectsOneLineAndDragMovesTheEnd)
{
    OpenLines(100);
    m_view.ScrollLines(10);
    // Created after the file is open and scrolled, so it counts just the signals of the mouse
    // events.
    QSignalSpy changed(&m_view, &viewer::CFileView::selectionChanged);
    Press(QPoint(50, RowY(3)));
    ExpectSelection(true, 13, 13);
    EXPECT_EQ(m_view.viewport()->cursor().shape(), Qt::UpArrowCursor);
    Move(QPoint(50, RowY(6)));
    ExpectSelection(true, 13, 16);
    Move(QPoint(50, RowY(1)));
    Release(QPoint(50, RowY(1)));
    ExpectSelection(true, 13, 11);
    EXPECT_EQ(m_view.GetSelection().Low(), 11);
    EXPECT_EQ(m_view.GetSelection().High(), 13);
    EXPECT_EQ(m_view.viewport()->cursor().shape(), Qt::ArrowCursor);
    // One signal for the press and one for each of the two moves. The release on the line the last
    // move reached changes nothing and sends none.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(m_view.IsAutoScrolling());
}

TEST_F(FileViewSelectTest, DragAboveTheViewScrollsTwoLinesEveryTick)
{
    OpenLines(100);
    m_view.ScrollLines(50);
    Press(QPoint(50, RowY(3)));
    Move(QPoint(50, -10));
    EXPECT_TRUE(m_view.IsAutoScrolling());
    // Above the view the end takes the top line, here 50, before any scrolling.
    ExpectSelection(true, 53, 50);
    // The timer scrolls and moves the end with the view's top line.
    ASSERT_TRUE(guisupport::WaitFor([this] { return m_view.GetFirstLine() <= 44; }, 3000));
    // Steps of two lines from 50 leave an even distance, however many ticks have passed by now.
    EXPECT_EQ((50 - m_view.GetFirstLine()) % 2, 0);
    EXPECT_EQ(m_view.GetSelection().End(), m_view.GetFirstLine());
    // Back over the view, scrolling stops; the release there sets the end.
    Move(QPoint(50, RowY(1)));
    EXPECT_FALSE(m_view.IsAutoScrolling());
    // Read once scrolling has stopped, since the number of ticks, and so the top line, differs
    // from run to run.
    const LineIndex first = m_view.GetFirstLine();
    Release(QPoint(50, RowY(1)));
    ExpectSelection(true, 53, first + 1);
}

TEST_F(FileViewSelectTest, DragBelowTheViewScrollsDownAndAboveTheFileGoesBelowLineZero)
{
    OpenLines(100);
    Press(QPoint(50, RowY(2)));
    Move(QPoint(50, m_view.viewport()->height() + 5));
    ASSERT_TRUE(m_view.IsAutoScrolling());
    // Read from the view, because the line under this point depends on the view's height.
    const LineIndex end = m_view.GetSelection().End();
    // Called directly, with no event loop running in between, so exactly one step of two lines
    // takes place.
    m_view.OnAutoScrollStep();
    EXPECT_EQ(m_view.GetFirstLine(), 2);
    EXPECT_EQ(m_view.GetSelection().End(), end + 2);

    m_view.ScrollLines(-2);
    Move(QPoint(50, -5));
    for (int i = 0; i < 3; ++i)
        m_view.OnAutoScrollStep();
    EXPECT_EQ(m_view.GetFirstLine(), 0);
    ExpectSelection(true, 2, -6);
    EXPECT_FALSE(m_view.GetSelection().IsWithin(m_view.GetLineCount()));
    Release(QPoint(50, RowY(0)));
}

TEST_F(FileViewSelectTest, ReleaseLeftOfOrBelowTheViewSelectsLineZero)
{
    OpenLines(100);
    for (const QPoint outside : {QPoint(-3, 20), QPoint(50, 1000)}) {
        m_view.ScrollLines(20);
        Press(QPoint(50, RowY(4)));
        Move(QPoint(50, RowY(6)));
        Release(outside);
        ExpectSelection(true, 0, 0);
        EXPECT_FALSE(m_view.IsAutoScrolling());
    }
}

// Shift with a click extends the selection from its anchor to the clicked line, either way.
TEST_F(FileViewSelectTest, ShiftClickExtendsFromTheAnchor)
{
    OpenLines(100);
    Press(QPoint(50, RowY(4)));
    Release(QPoint(50, RowY(4)));
    for (const int row : {9, 1}) {
        Press(QPoint(50, RowY(row)), Qt::ShiftModifier);
        Release(QPoint(50, RowY(row)));
        ExpectSelection(true, 4, row);
    }
}

// Below the last line there is no line: a click there selects nothing, so Delete after it
// deletes nothing and the view stays at the file.
TEST_F(FileViewSelectTest, AClickBelowTheLastLineSelectsNothing)
{
    OpenLines(3);
    ASSERT_GT(m_view.GetRows(), 9);
    Press(QPoint(50, RowY(1)));
    Release(QPoint(50, RowY(1)));
    Press(QPoint(50, RowY(8)));
    Move(QPoint(50, RowY(9)));
    Release(QPoint(50, RowY(9)));
    ExpectSelection(false, 0, 0);
    m_view.GetClipboardCommands().DeleteSelectedLines();
    EXPECT_EQ(m_view.GetFirstLine(), 0);
    EXPECT_EQ(m_view.GetTextBuf()->GetLineCount(), 3);
}

TEST_F(FileViewSelectTest, KeysMarkAndExtend)
{
    OpenLines(1000);
    const LineIndex rows = m_view.GetRows();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool marked;
        LineIndex anchor, end, first;
    } steps[] = {
        {Qt::Key_Down, Qt::ShiftModifier, true, 0, 2, 2},    // from the reset anchor, line 0
        {Qt::Key_Escape, {}, false, 0, 0, 2},
        {Qt::Key_Down, Qt::NoModifier, false, 0, 0, 4},
        {Qt::Key_Space, {}, true, 4, 4, 4},
        {Qt::Key_PageDown, Qt::ShiftModifier, true, 4, 4 + rows, 4 + rows},
        {Qt::Key_Up, Qt::ShiftModifier, true, 4, 2 + rows, 2 + rows},
        {Qt::Key_Home, Qt::ShiftModifier, true, 0, 2 + rows, 0},
        {Qt::Key_Home, Qt::ShiftModifier, true, 0, 2 + rows, 0}, // anchor 0: no change
        {Qt::Key_End, Qt::ShiftModifier, true, 0, 999, 999},
        {Qt::Key_PageUp, Qt::NoModifier, true, 0, 999, 999 - rows},
        {Qt::Key_Escape, {}, false, 0, 0, 999 - rows},
        {Qt::Key_Home, Qt::NoModifier, false, 0, 0, 0},
        {Qt::Key_End, Qt::NoModifier, false, 0, 0, 999},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << QKeySequence(step.key).toString().toStdString()
                                        << " to " << step.anchor << ".." << step.end);
        QTest::keyClick(&m_view, step.key, step.modifiers);
        ExpectSelection(step.marked, step.anchor, step.end);
        EXPECT_EQ(m_view.GetFirstLine(), step.first);
    }
}

TEST_F(FileViewSelectTest, GotoSelectionScrollsItsFirstLineToTheTop)
{
    OpenLines(100);
    m_view.OnGotoSelection();
    EXPECT_EQ(m_view.GetFirstLine(), 0) << "no selection: nothing";
    m_view.ScrollLines(30);
    QTest::keyClick(&m_view, Qt::Key_Space);
    QTest::keyClick(&m_view, Qt::Key_Down, Qt::ShiftModifier);
    m_view.ScrollLines(40);
    m_view.OnGotoSelection();
    EXPECT_EQ(m_view.GetFirstLine(), 30);
}

TEST_F(FileViewSelectTest, ShowFileAndReloadClearTheSelection)
{
    OpenLines(20);
    QTest::keyClick(&m_view, Qt::Key_Space);
    m_view.ReloadAfterEdit(3);
    ExpectSelection(false, 0, 0);
    Press(QPoint(50, RowY(2)));
    Move(QPoint(50, -5));
    // Opens another file in the middle of a drag that is auto-scrolling. The scrolling has to stop
    // with the old selection, or its next tick would move the new file.
    OpenLines(10);
    ExpectSelection(false, 0, 0);
    EXPECT_FALSE(m_view.IsAutoScrolling());
    Release(QPoint(50, RowY(0)));
}

TEST_F(FileViewSelectTest, SelectedLinesAndTheMarkUseThePalette)
{
    Open("alpha beta\nsecond\nthird\n");
    const QPalette& colours = m_view.viewport()->palette();
    EXPECT_EQ(PixelInRow(0), colours.color(QPalette::Base)) << "nothing selected yet";
    Press(QPoint(50, RowY(0)));
    Move(QPoint(50, RowY(1)));
    Release(QPoint(50, RowY(1)));
    EXPECT_EQ(PixelInRow(0), colours.color(QPalette::Highlight));
    EXPECT_EQ(PixelInRow(1), colours.color(QPalette::Highlight));
    EXPECT_EQ(PixelInRow(2), colours.color(QPalette::Base));

    // The mark shows plain on a selected line and highlighted on a plain one.
    const std::string line(m_view.GetVisibleLines()[0]);
    ASSERT_TRUE(m_view.MarkText(line, "beta", 0, true));
    QImage image = m_view.viewport()->grab().toImage();
    // GetMarkStart counts from the text's origin, not from the view's edge; one pixel more lands
    // inside the mark.
    const int markX = m_view.GetTextOrigin() + m_view.GetMarkStart() + 1;
    EXPECT_EQ(image.pixelColor(markX, 0), colours.color(QPalette::Base));
    // Escape clears the selection but keeps the mark, so the same pixel changes from the plain
    // colour to the highlight.
    QTest::keyClick(&m_view, Qt::Key_Escape);
    image = m_view.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(markX, 0), colours.color(QPalette::Highlight));
}

} // namespace
