// A line far longer than the view: drawn from its visible columns, scrolled sideways by a bar
// that covers it, its matches found and marked where they lie, its words picked by a click.
#include "viewer/FindReplace.h"
#include "viewer/ViewFixture.h"
#include "viewer/WordPick.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Adds a way to open very long lines and to read back what was drawn, so the tests can compare the
// view's column arithmetic with the pixels on screen.
class FileViewWideTest : public ViewTest {
protected:
    // Opens the bytes as a file with no limit to the length of a line.
    void OpenWide(const std::string& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("wide.txt"));
        QFile file(path);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Closing flushes the written bytes, so the document reads the whole file.
        file.close();
        m_doc.OnOpenDocument({QFile::encodeName(path).toStdString(), 8, 0});
    }

    // The offset is in pixels; dividing by the character width gives the leftmost column, rounded
    // down.
    std::int64_t FirstColumn() const { return m_view.GetHorizontalOffset() / m_view.GetCharWidth(); }

    // How far the darkest pixel of the row's text band stands from the lightest.
    int InkInRow(int row)
    {
        m_view.viewport()->repaint();
        const QImage image = m_view.viewport()->grab().toImage();
        // Starts just right of the number strip, so the line number does not count as ink.
        const int left = m_view.GetGutterWidth() + 2;
        // Both limits start at the wrong end, so the first pixel replaces them. A row of one
        // colour gives 0.
        int darkest = 255;
        int lightest = 0;
        for (int y = row * m_view.GetLineHeight(); y < (row + 1) * m_view.GetLineHeight(); ++y)
            for (int x = left; x < image.width(); ++x) {
                const int lightness = image.pixelColor(x, y).lightness();
                darkest = std::min(darkest, lightness);
                lightest = std::max(lightest, lightness);
            }
        return lightest - darkest;
    }
};

TEST_F(FileViewWideTest, BarCoversTheWidestVisibleLine)
{
    OpenWide("short\n" + std::string(1'000'000, 'x') + "\n");
    QScrollBar* bar = m_view.horizontalScrollBar();
    ASSERT_TRUE(m_view.GetWideBar().has_value());
    const int columns = (m_view.viewport()->width() - m_view.GetTextOrigin()) / m_view.GetCharWidth();
    // The largest value is the first column that puts the line's end at the right edge: with 80
    // columns in view it would be 999,920.
    EXPECT_EQ(bar->maximum(), 1'000'000 - columns);
    EXPECT_EQ(bar->pageStep(), columns);

    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(FirstColumn(), columns) << "a page is the view's width";
    EXPECT_EQ(bar->value(), columns);
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum());
    bar->setSliderDown(false);
    EXPECT_EQ(FirstColumn(), 1'000'000 - columns) << "the line's end at the right edge";
    EXPECT_GT(InkInRow(1), 100) << "the end of the line is drawn";
    // ScrollColumns may go beyond the bar's maximum: the first column becomes 1,000,010, ten past
    // the end of the line, so the row is empty.
    m_view.ScrollColumns(columns + 10);
    EXPECT_EQ(InkInRow(1), 0) << "past the end only the background";

    // Once no wide line is visible the bar goes back to 0 .. 100.
    OpenWide("short\nlines\n");
    EXPECT_FALSE(m_view.GetWideBar().has_value());
    EXPECT_EQ(bar->maximum(), 100);
}

TEST_F(FileViewWideTest, FindScrollsSidewaysToTheMatchAndMarksIt)
{
    QPalette colours = m_view.palette();
    // A fixed highlight colour lets the pixels below be compared exactly.
    colours.setColor(QPalette::Highlight, QColor(0, 90, 200));
    m_view.setPalette(colours);
    const std::string line = std::string(600'000, 'x') + " needle " + std::string(400'000, 'y');
    OpenWide(line + "\n");
    ASSERT_TRUE(m_view.GetFindReplace().FindFirst("needle", true, false));
    const std::int64_t shown = FirstColumn();
    // The match takes columns 600,001 to 600,006, after the x's and one blank. The first column
    // shown must lie before it and the right edge beyond it.
    EXPECT_LT(shown, 600'001);
    EXPECT_GT(shown + (m_view.viewport()->width() - m_view.GetTextOrigin()) / m_view.GetCharWidth(),
              600'007);
    const std::string_view visible = m_view.GetVisibleLines()[0];
    // Position on screen: the text origin plus the width of the text before the column, less the
    // sideways offset.
    const std::int64_t left = m_view.GetTextOrigin() + m_view.TextWidth(visible, 600'001) -
                              m_view.GetHorizontalOffset();
    const std::int64_t right = m_view.GetTextOrigin() + m_view.TextWidth(visible, 600'007) -
                               m_view.GetHorizontalOffset();
    // These two assertions also keep the pixel loop inside the picture.
    ASSERT_GT(left, m_view.GetTextOrigin());
    ASSERT_LT(right, m_view.viewport()->width());
    m_view.viewport()->repaint();
    const QImage image = m_view.viewport()->grab().toImage();
    int highlighted = 0;
    for (int y = 0; y < m_view.GetLineHeight(); ++y)
        for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x)
            highlighted += image.pixelColor(x, y) == colours.color(QPalette::Highlight) ? 1 : 0;
    // Half the area is enough, because the letters are drawn over the highlight and cover part of
    // it.
    EXPECT_GT(highlighted, (right - left) * m_view.GetLineHeight() / 2)
        << "the mark shows where the match is drawn";
}

TEST_F(FileViewWideTest, DoubleClickPicksTheWordUnderThePointerFarIntoTheLine)
{
    std::string line;
    // Each word has its own number, so a click resolved to the wrong place in the line picks a
    // different word and fails.
    for (int i = 0; line.size() < 2'000'000; ++i)
        line += "w" + std::to_string(i) + " ";
    OpenWide(line);
    m_view.ScrollColumns(1'500'000);
    const std::string_view visible = m_view.GetVisibleLines()[0];
    // 20 columns right of the first one shown, so the pointer lands inside the view; the loop
    // steps over a blank if the column falls on one.
    std::size_t column = 1'500'020;
    while (!viewer::IsWordChar(line[column]))
        ++column;
    // The large width and the large offset are subtracted in 64 bits, and only the small result is
    // narrowed to int. The extra pixel puts the pointer inside the character.
    const std::int64_t x = m_view.GetTextOrigin() + m_view.TextWidth(visible, column) -
                           m_view.GetHorizontalOffset() + 1;
    m_view.OnLButtonDblClk(QPoint(static_cast<int>(x), m_view.GetLineHeight() / 2));
    ASSERT_NE(m_view.GetMarkedText(), nullptr);
    EXPECT_EQ(*m_view.GetMarkedText(), viewer::WordAt(line, column));
}

} // namespace
