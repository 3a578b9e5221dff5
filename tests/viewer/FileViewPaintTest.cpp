// The viewer's painting: each part in its palette colour, and a dark palette giving a dark view
// whose text reads. Set TRAWLIX_SCREENSHOT_DIR to keep the pictures for a person to look at.
#include "guisupport/DarkPalette.h"
#include "ui/MatchShade.h"
#include "viewer/ViewFixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// A palette in which each role the view paints with has a colour of its own.
QPalette DistinctPalette()
{
    // No two of these colours are equal, so a pixel's colour tells which role painted it.
    QPalette colours;
    colours.setColor(QPalette::Base, QColor(250, 250, 240));
    colours.setColor(QPalette::Text, QColor(10, 20, 30));
    colours.setColor(QPalette::Button, QColor(200, 190, 180));
    colours.setColor(QPalette::ButtonText, QColor(60, 0, 0));
    colours.setColor(QPalette::Highlight, QColor(0, 90, 200));
    colours.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    return colours;
}

// The colour most pixels of the rectangle have: its background, whatever text lies on it.
QColor Background(const QImage& image, const QRect& rect)
{
    // Counts exact colours, so smoothed text edges spread over many entries while the background
    // gathers in one. The rectangle must not be empty and must lie inside the image, as
    // max_element on an empty map gives no entry to read.
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
        [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor(most->first);
}

// How far the lightest or darkest pixel of the rectangle (the text's) stands from its background.
int InkContrast(const QImage& image, const QRect& rect)
{
    // Lightness runs from 0 to 255. Taking the largest distance makes this work for dark text on
    // light and light on dark, and keeps pale glyph edges from lowering the result.
    const int background = Background(image, rect).lightness();
    int contrast = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            contrast = std::max(contrast, std::abs(image.pixelColor(x, y).lightness() - background));
    return contrast;
}

void KeepPicture(const QImage& image, const QString& name)
{
    // An unset or empty variable keeps no pictures. The folder must already exist, since saving
    // does not create it, and a failed save does not fail the test.
    const QString folder = qEnvironmentVariable("TRAWLIX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

class FileViewPaintTest : public ViewTest {
protected:
    // Three lines, the first of them selected by a click.
    void SetUp() override
    {
        ViewTest::SetUp();
        Open("first line of the file\nsecond line with a needle\nthird line, a needle too\n");
        // Half a line height down is the middle of row 0.
        QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, QPoint(100, m_view.GetLineHeight() / 2));
        // The tests rely on row 0 being selected and rows 1 and 2 being plain, so the set-up stops
        // here otherwise.
        ASSERT_TRUE(m_view.GetSelection().Covers(0));
    }

    // The band of a row, from the text's left edge to the view's right edge.
    QRect TextBand(int row) const
    {
        const int h = m_view.GetLineHeight();
        // The gutter's border line is drawn at x = GetGutterWidth(), so the text band starts one
        // pixel to its right, and the width is cut by the same pixel to end at the view's edge.
        return QRect(m_view.GetGutterWidth() + 1, row * h, m_view.viewport()->width() - m_view.GetGutterWidth() - 1, h);
    }

    QRect GutterBand(int row) const
    {
        const int h = m_view.GetLineHeight();
        // Covers x from 0 to the gutter width - 1, which leaves out the border line.
        return QRect(0, row * h, m_view.GetGutterWidth(), h);
    }

    // Marks "needle" in the row's line and returns where the mark shows.
    QRect MarkNeedle(int row)
    {
        const std::string_view line = m_view.GetVisibleLines()[static_cast<std::size_t>(row)];
        EXPECT_TRUE(m_view.MarkText(line, "needle", row, true));
        const std::size_t at = line.find("needle");
        const int left = m_view.GetTextOrigin() + m_view.TextWidth(line, at);
        // 6 is the length of "needle". Both edges are measured from the start of the line, so the
        // rectangle follows the font's real widths.
        const int right = m_view.GetTextOrigin() + m_view.TextWidth(line, at + 6);
        const int h = m_view.GetLineHeight();
        return QRect(left, row * h, right - left, h);
    }

    // The checks take one image pixel for one view pixel, which holds at a device pixel ratio of
    // 1.
    QImage Picture()
    {
        m_view.viewport()->repaint();
        return m_view.viewport()->grab().toImage();
    }

};

TEST_F(FileViewPaintTest, PaintsEachPartInItsPaletteColour)
{
    const QPalette colours = DistinctPalette();
    m_view.setPalette(colours);
    // The palette is already set when the mark is made, and row 0 keeps the selection from SetUp,
    // so one picture shows gutter, plain line, selected line and mark together.
    const QRect plainMark = MarkNeedle(1);
    const QImage image = Picture();
    KeepPicture(image, "viewer-palette.png");
    const int h = m_view.GetLineHeight();
    const int gutter = m_view.GetGutterWidth();
    EXPECT_EQ(image.pixelColor(1, 1), colours.color(QPalette::Button));
    // The border between gutter and text takes the button text colour.
    EXPECT_EQ(image.pixelColor(gutter, 1), colours.color(QPalette::ButtonText));
    EXPECT_EQ(image.pixelColor(1, 4 * h), colours.color(QPalette::Button)); // below the last line
    // Two pixels from the right edge is past the end of the text, so the selection has to fill the
    // whole row and not just its words.
    EXPECT_EQ(image.pixelColor(image.width() - 2, 1), colours.color(QPalette::Highlight));
    EXPECT_EQ(image.pixelColor(image.width() - 2, h + 1), colours.color(QPalette::Base));
    // The file's three lines fill rows 0 to 2, so 4 * h lies in the empty area below them.
    EXPECT_EQ(image.pixelColor(image.width() - 2, 4 * h), colours.color(QPalette::Base));
    EXPECT_EQ(Background(image, TextBand(0)), colours.color(QPalette::Highlight));
    EXPECT_EQ(Background(image, TextBand(1)), colours.color(QPalette::Base));
    EXPECT_EQ(Background(image, plainMark), colours.color(QPalette::Highlight));

    // On a selected line the mark shows plain.
    m_view.ClearMark();
    const std::string_view first = m_view.GetVisibleLines()[0];
    ASSERT_TRUE(m_view.MarkText(first, "line", 0, true));
    const int left = m_view.GetTextOrigin() + m_view.TextWidth(first, first.find("line"));
    const int right = m_view.GetTextOrigin() + m_view.TextWidth(first, first.find("line") + 4);
    // The colours swap here: a mark on a plain line takes the highlight colour, one on a selected
    // line the base colour, or it would not stand out.
    EXPECT_EQ(Background(Picture(), QRect(left, 0, right - left, h)), colours.color(QPalette::Base));
}

// The gutter stays in place while the text scrolls sideways under its edge.
TEST_F(FileViewPaintTest, TheGutterStaysWhenTheTextScrollsSideways)
{
    const QPalette colours = DistinctPalette();
    m_view.setPalette(colours);
    m_view.ScrollColumns(4);
    const QImage image = Picture();
    const int border = m_view.GetGutterWidth();
    const int y = 2 * m_view.GetLineHeight();
    EXPECT_EQ(image.pixelColor(border - 1, y), colours.color(QPalette::Button));
    EXPECT_EQ(image.pixelColor(border, y), colours.color(QPalette::ButtonText));
    m_view.SetDisplayOptions({.lineNumbers = false, .header = true, .leftMargin = 0.5f});
    EXPECT_EQ(Picture().pixelColor(1, 4 * m_view.GetLineHeight()), colours.color(QPalette::Base));
}

// A file of more than 999,999 lines gets a gutter as wide as its largest number, and the
// number of a line from there on shows whole; a shorter file keeps the gutter of six digits.
TEST_F(FileViewPaintTest, TheGutterHoldsTheLargestNumberOfTheFile)
{
    const int sixDigits = m_view.GetGutterWidth();
    std::string lines;
    for (int i = 0; i < 1'000'001; ++i)
        lines += "x\n";
    Open(lines);
    const QFontMetrics metrics(m_view.GetScreenFont(), m_view.viewport());
    EXPECT_GT(m_view.GetGutterWidth(), metrics.horizontalAdvance(QStringLiteral("1000001")));
    EXPECT_GT(m_view.GetGutterWidth(), sixDigits);
    m_view.ScrollLines(1'000'000);
    EXPECT_FALSE(Picture().isNull());
    OpenLines(10);
    EXPECT_EQ(m_view.GetGutterWidth(), sixDigits);
}

// The mark covers every glyph of the word as the line draws it, in a bold font too (widths
// measured one piece at a time come out narrower), and follows the word when the lines change.
TEST_F(FileViewPaintTest, TheMarkCoversTheWordAsDrawnAndFollowsEdits)
{
    const QPalette colours = DistinctPalette();
    m_view.setPalette(colours);
    for (const int pixels : {11, 13, 17}) {
        SCOPED_TRACE(pixels);
        QFont bold(QStringLiteral("DejaVu Sans"));
        bold.setPixelSize(pixels);
        bold.setBold(true);
        m_view.SetDisplayFont(&bold);
        Open("head\nfill Wide WWWWWWWW tail\n");
        ASSERT_TRUE(m_view.MarkText("fill Wide WWWWWWWW tail", "WWWWWWWW", 1, true));
        const QImage image = Picture();
        const int h = m_view.GetLineHeight();
        int right = static_cast<int>(m_view.GetTextOrigin() + m_view.GetMarkStart()) + 1;
        while (right < image.width() && image.pixelColor(right, h) == colours.color(QPalette::Highlight))
            ++right; // the first pixel right of the mark as painted
        // The blank after the word shows no ink of it (a faint edge of smoothing aside): ink
        // there would stand outside the mark.
        const int blank = QFontMetrics(bold, m_view.viewport()).horizontalAdvance(' ');
        ASSERT_LT(right + blank, image.width());
        const QColor base = colours.color(QPalette::Base);
        for (int x = right; x < right + blank / 2; ++x)
            for (int y = h; y < 2 * h; ++y) {
                const QColor pixel = image.pixelColor(x, y);
                ASSERT_LT(std::abs(pixel.red() - base.red()) + std::abs(pixel.green() - base.green())
                              + std::abs(pixel.blue() - base.blue()), 48)
                    << x << "," << y;
            }
    }
    m_doc.GetTextBuf()->ReplaceLine(1, "WWWWWWWW moved");
    EXPECT_EQ(m_view.GetMarkStart(), 0) << "the mark moved with its word";
    m_doc.GetTextBuf()->ReplaceLine(1, "gone");
    EXPECT_EQ(m_view.GetMarkEnd(), m_view.GetMarkStart()) << "no word, no mark";
}

TEST_F(FileViewPaintTest, DarkPaletteGivesADarkViewWithReadableText)
{
    m_view.setPalette(guisupport::DarkPalette());
    const QRect mark = MarkNeedle(2);
    const QImage image = Picture();
    KeepPicture(image, "viewer-dark.png");
    // The limits are on the 0 to 255 lightness scale; the gutter may be somewhat lighter than the
    // text area.
    EXPECT_LT(Background(image, TextBand(1)).lightness(), 64);
    EXPECT_LT(Background(image, GutterBand(1)).lightness(), 96);
    struct Region {
        const char* name;
        QRect rect;
    };
    for (const Region& region : {Region{"text", TextBand(1)}, Region{"line numbers", GutterBand(1)},
             Region{"selected line", TextBand(0)}, Region{"found mark", mark}}) {
        SCOPED_TRACE(region.name);
        // Text has to stand at least 100 of 255 steps from its own background in each region, the
        // selected line and the mark included.
        EXPECT_GE(InkContrast(image, region.rect), 100);
    }
}

TEST_F(FileViewPaintTest, HighlightMatchesShadesEveryMatchOfTheFindTextOnPlainLines)
{
    const QPalette colours = DistinctPalette();
    m_view.setPalette(colours);
    viewer::ViewHost host;
    host.criteria = [] { return viewer::FindCriteria{"NEEDLE", false, false}; };
    m_view.SetViewHost(host);
    const auto needle = [this](int row) {
        const std::string_view line = m_view.GetVisibleLines()[static_cast<std::size_t>(row)];
        const std::size_t at = line.find("needle");
        const int left = m_view.GetTextOrigin() + m_view.TextWidth(line, at);
        const int right = m_view.GetTextOrigin() + m_view.TextWidth(line, at + 6);
        return QRect(left, row * m_view.GetLineHeight(), right - left, m_view.GetLineHeight());
    };
    EXPECT_EQ(Background(Picture(), needle(1)), colours.color(QPalette::Base)) << "off";

    m_view.SetHighlightMatches(true);
    const QImage image = Picture();
    KeepPicture(image, "viewer-highlights.png");
    EXPECT_EQ(Background(image, needle(1)), ui::MatchShade(colours));
    EXPECT_EQ(Background(image, needle(2)), ui::MatchShade(colours));
    EXPECT_NE(ui::MatchShade(colours), colours.color(QPalette::Highlight));
    EXPECT_EQ(Background(image, TextBand(0)), colours.color(QPalette::Highlight));
}

} // namespace
