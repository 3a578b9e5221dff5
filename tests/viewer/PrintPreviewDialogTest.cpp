/*
 * Drives a shown print preview through its commands, page box, page numbers and wheel, then reads
 * back the page, the zoom and which commands are enabled. The fixture builds the dialog on a PDF
 * printer and hands it a callback that records each page drawn in a set. Each test calls Open
 * first, because the dialog pointer is null until then and the other helpers look inside the
 * dialog. Page turns run from a table, while drawing, zoom and the wheel have tests of their own.
 */
#include "support/CaseName.h"
#include "viewer/PrintPreviewDialog.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

using Command = viewer::PrintPreviewDialog::Command;

// A preview of `pages` pages whose painter notes the pages it is asked to draw.
class PreviewTest : public testing::Test {
protected:
    void Open(int pages)
    {
        // PDF output needs no installed printer, and both settings are in place before the dialog
        // is built on the printer.
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setResolution(300);
        m_preview = std::make_unique<viewer::PrintPreviewDialog>(m_printer, pages,
            [this](QPainter& painter, int page) {
                m_drawn.insert(page);
                painter.drawText(100, 100, QStringLiteral("page %1").arg(page));
            });
        m_preview->resize(600, 700);
        m_preview->show();
    }

    // This and Scroll find the child by its type alone, so a second spin box or scroll area in the
    // dialog would make the result ambiguous.
    QSpinBox* PageBox() const { return m_preview->findChild<QSpinBox*>(); }
    QScrollArea* Scroll() const { return m_preview->findChild<QScrollArea*>(); }

    // Delivers one wheel event to the middle of the viewport and returns once it is handled. The
    // delta is in eighths of a degree, so 120 is one notch; negative turns down, towards later
    // pages.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* viewport = Scroll()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    QPrinter m_printer{QPrinter::HighResolution};
    std::unique_ptr<viewer::PrintPreviewDialog> m_preview;
    std::set<int> m_drawn;
};

// Only the page shown is drawn: opening a long job draws its first page alone, a page turn the
// page turned to.
TEST_F(PreviewTest, DrawsOnlyThePageShown)
{
    Open(1000);
    m_preview->PageWidget()->grab();
    // A set ignores repeats, so drawing page 1 twice would pass, but drawing a neighbouring page
    // would not.
    EXPECT_EQ(m_drawn, std::set<int>{1});
    m_preview->Action(Command::NextPage)->trigger();
    // Cleared after the turn, so the set holds just what the grab below draws.
    m_drawn.clear();
    m_preview->PageWidget()->grab();
    EXPECT_EQ(m_drawn, std::set<int>{2});
    EXPECT_EQ(PageBox()->value(), 2);
}

// One page turn: the job's length, the page shown beforehand, the action taken and the page
// expected after it. Pages count from 1.
struct TurnCase {
    std::string name;
    int pages;
    int from;
    std::function<void(viewer::PrintPreviewDialog&)> turn;
    int expected;
};

// GoogleTest finds this by argument lookup, so it stays in the namespace of TurnCase; a failure
// then prints the case's name, not its bytes.
void PrintTo(const TurnCase& turn, std::ostream* out)
{
    *out << turn.name;
}

class PageTurnTable : public PreviewTest, public testing::WithParamInterface<TurnCase> {};

// The command is captured by value, since the returned function is kept in the table long after
// this call ends.
auto Press(Command command)
{
    return [command](viewer::PrintPreviewDialog& preview) { preview.Action(command)->trigger(); };
}

// Goes straight to ShowPage, past the commands, which is how the table reaches numbers outside the
// job: 99 of 3 pages lands on 3, and -5 on 1.
auto Show(int page)
{
    return [page](viewer::PrintPreviewDialog& preview) { preview.ShowPage(page); };
}

const TurnCase kTurns[] = {
    {"next_page", 3, 1, Press(Command::NextPage), 2},
    {"next_at_the_last_page_stays", 3, 3, Press(Command::NextPage), 3},
    {"previous_page", 3, 2, Press(Command::PreviousPage), 1},
    {"previous_at_the_first_page_stays", 3, 1, Press(Command::PreviousPage), 1},
    {"last_page", 3, 1, Press(Command::LastPage), 3},
    {"first_page", 3, 3, Press(Command::FirstPage), 1},
    {"a_single_page_does_not_turn", 1, 1, Press(Command::NextPage), 1},
    {"a_number_past_the_end_shows_the_last", 3, 1, Show(99), 3},
    {"a_number_below_one_shows_the_first", 3, 2, Show(-5), 1},
    {"a_number_typed_in_the_box", 5, 1,
        [](viewer::PrintPreviewDialog& preview) {
            // Changing the value from 1 to 4 emits the box's change signal, which the dialog must
            // follow for its current page to become 4.
            preview.findChild<QSpinBox*>()->setValue(4);
        },
        4},
    {"a_job_of_no_pages_has_one", 0, 1, Press(Command::NextPage), 1},
};

TEST_P(PageTurnTable, StaysWithinTheJobAndEnablesWhatCanTurn)
{
    const TurnCase& turn = GetParam();
    Open(turn.pages);
    m_preview->ShowPage(turn.from);
    turn.turn(*m_preview);
    const int last = m_preview->PageCount();
    // A job of 0 pages counts as one, so there is a current page even then.
    EXPECT_EQ(last, std::max(1, turn.pages));
    EXPECT_EQ(m_preview->CurrentPage(), turn.expected);
    EXPECT_EQ(PageBox()->value(), turn.expected);
    // The backward pair depends on there being a page before, the forward pair on one after. On
    // page 3 of 3 just the backward pair is enabled; with a single page all four are disabled.
    EXPECT_EQ(m_preview->Action(Command::PreviousPage)->isEnabled(), turn.expected > 1);
    EXPECT_EQ(m_preview->Action(Command::FirstPage)->isEnabled(), turn.expected > 1);
    EXPECT_EQ(m_preview->Action(Command::NextPage)->isEnabled(), turn.expected < last);
    EXPECT_EQ(m_preview->Action(Command::LastPage)->isEnabled(), turn.expected < last);
}

INSTANTIATE_TEST_SUITE_P(Turns, PageTurnTable, testing::ValuesIn(kTurns),
    testsupport::CaseName());

// The page opens fitted to the window; zoom steps go up to 400 % and down to 10 %, each end
// disabling its command; Fit Page fits it again.
TEST_F(PreviewTest, ZoomsInStepsAndFitsThePage)
{
    Open(2);
    QWidget* viewport = Scroll()->viewport();
    EXPECT_TRUE(m_preview->IsFitting());
    EXPECT_LE(m_preview->PageWidget()->width(), viewport->width());
    EXPECT_LE(m_preview->PageWidget()->height(), viewport->height());

    // Kept to compare at the end: the window keeps its size, so fitting again must give this same
    // percentage whatever the zoom was in between.
    const int fitted = m_preview->ZoomPercent();
    m_preview->ZoomIn();
    EXPECT_FALSE(m_preview->IsFitting());
    EXPECT_GT(m_preview->ZoomPercent(), fitted);
    // The loop ends when the top step disables the command, so it relies on that state being
    // updated after each step.
    while (m_preview->Action(Command::ZoomIn)->isEnabled())
        m_preview->ZoomIn();
    EXPECT_EQ(m_preview->ZoomPercent(), 400);
    EXPECT_GT(m_preview->PageWidget()->height(), viewport->height());
    while (m_preview->Action(Command::ZoomOut)->isEnabled())
        m_preview->ZoomOut();
    EXPECT_EQ(m_preview->ZoomPercent(), 10);

    m_preview->Action(Command::FitPage)->trigger();
    EXPECT_TRUE(m_preview->IsFitting());
    EXPECT_EQ(m_preview->ZoomPercent(), fitted);
}

// The wheel past the page's end turns a page for each whole notch; with Ctrl it zooms.
TEST_F(PreviewTest, TheWheelTurnsPagesAtThePagesEnds)
{
    Open(3);
    // Half a notch turns nothing but is remembered: -60 leaves page 1, and the second -60
    // completes -120 and turns to page 2. The fitted page has nothing to scroll, so it is at its
    // end already.
    Wheel(-60);
    EXPECT_EQ(m_preview->CurrentPage(), 1);
    Wheel(-60);
    EXPECT_EQ(m_preview->CurrentPage(), 2);
    Wheel(120);
    EXPECT_EQ(m_preview->CurrentPage(), 1);
    // Already on the first page, a further notch up has nowhere to go.
    Wheel(120);
    EXPECT_EQ(m_preview->CurrentPage(), 1);

    m_preview->ZoomIn();
    m_preview->ZoomIn();
    QScrollBar* bar = Scroll()->verticalScrollBar();
    // Two zoom steps must make the page taller than the viewport; without a scroll range the next
    // notch would turn the page instead of scrolling.
    ASSERT_GT(bar->maximum(), 0);
    Wheel(-120); // scrolls within the page
    EXPECT_EQ(m_preview->CurrentPage(), 1);
    EXPECT_GT(bar->value(), 0);

    const int zoom = m_preview->ZoomPercent();
    Wheel(120, Qt::ControlModifier);
    EXPECT_GT(m_preview->ZoomPercent(), zoom);
}

} // namespace
