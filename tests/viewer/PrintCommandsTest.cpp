#include "guisupport/ModalAnswer.h"
#include "support/CaseName.h"
#include "viewer/PrintCommands.h"
#include "viewer/PrintPreviewDialog.h"
#include "viewer/ViewFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <ostream>
#include <string>
#include <set>

namespace {

// A PDF page as poppler draws it, in grey at 50 dots per inch.
QImage PdfPageImage(const QString& pdf, int page)
{
    const QString image = pdf + QStringLiteral("-page");
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"),
        QStringLiteral("50"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
        QString::number(page), QStringLiteral("-singlefile"), pdf, image});
    EXPECT_TRUE(pdftoppm.waitForFinished(60000));
    return QImage(image + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// How many pixels of two pictures of a page differ clearly, and how many of the first are ink.
struct ImageDifference {
    int differing = 0;
    int ink = 0;
};

ImageDifference Compare(const QImage& first, const QImage& second)
{
    ImageDifference difference;
    EXPECT_EQ(first.size(), second.size());
    if (first.size() != second.size())
        return difference;
    for (int y = 0; y < first.height(); ++y) {
        const uchar* a = first.constScanLine(y);
        const uchar* b = second.constScanLine(y);
        for (int x = 0; x < first.width(); ++x) {
            difference.differing += std::abs(a[x] - b[x]) > 64 ? 1 : 0;
            difference.ink += a[x] < 128 ? 1 : 0;
        }
    }
    return difference;
}

class PrintCommandsTest : public ViewTest {
protected:
    // Prints the view's job to a PDF file and gives back its text, one string per page.
    QStringList PrintToPdfPages()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("print.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(300);
        EXPECT_TRUE(m_print.PrintDocument(printer));
        return PdfText(pdf);
    }

    static QStringList PdfText(const QString& pdf)
    {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
            QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(120000));
        QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput())
            .split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // Space selects the top line; Shift+Down moves the selection's end two lines.
    void SelectLines(int first, int last)
    {
        m_view.setFocus();
        m_view.ScrollLines(first - m_view.GetFirstLine());
        QTest::keyClick(&m_view, Qt::Key_Space);
        for (int line = first; line < last; line += 2)
            QTest::keyClick(&m_view, Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_EQ(m_view.GetSelection().High(), last);
    }

    viewer::PrintCommands& m_print = m_view.GetPrintCommands();
};

// The last page holds the file's last line, numbered as the file numbers it, and every page but
// the first starts with the line after the previous page's last.
TEST_F(PrintCommandsTest, ALongFilePrintsToItsLastLine)
{
    OpenLines(70000);
    const QStringList pages = PrintToPdfPages();
    ASSERT_GT(pages.size(), 100);
    EXPECT_TRUE(pages.first().contains(QRegularExpression(QStringLiteral("page:1\\s"))));
    EXPECT_TRUE(pages.first().contains(QRegularExpression(QStringLiteral("\\b1 *line 1\\n"))));
    EXPECT_TRUE(pages.last().contains(QRegularExpression(
        QStringLiteral("\\b70000 *line 70000\\s*$"))))
        << pages.last().right(200).toStdString();
    EXPECT_TRUE(pages.last().contains(
        QRegularExpression(QStringLiteral("page:%1\\s").arg(pages.size()))));
}

TEST_F(PrintCommandsTest, ASelectionPrintsExactlyItsLinesWithTheFilesNumbers)
{
    OpenLines(100);
    SelectLines(10, 20); // lines 11 .. 21 of the file
    guisupport::AnswerNextModal([](QWidget* modal) { modal->close(); });
    m_print.OnPrintSelectedLines();
    ASSERT_TRUE(m_print.GetPrintSelection()); // a closed preview keeps the selection's job
    const QStringList pages = PrintToPdfPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b11 *line 11\\n"))));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b21 *line 21\\s*$"))));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("line 10\n")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("line 22")));

    guisupport::AnswerNextModal([](QWidget* modal) { modal->close(); });
    m_print.OnPrintPreviewFile();
    EXPECT_FALSE(m_print.GetPrintSelection());
}

// Digits are wider than the average letter of the default (proportional) font: a number of
// five digits still keeps a blank before its line's text.
TEST_F(PrintCommandsTest, LongNumbersKeepABlankBeforeTheirText)
{
    OpenLines(10010);
    SelectLines(10000, 10004);
    guisupport::AnswerNextModal([](QWidget* modal) { modal->close(); });
    m_print.OnPrintSelectedLines();
    const QStringList pages = PrintToPdfPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(
        QRegularExpression(QStringLiteral("\\b10001 +line 10001\\n"))))
        << pages[0].toStdString();
}

// The header names the file, unless the lines are the search list or the file is gone; a long
// line at a wrap column goes on over rows and pages, numbered once.
TEST_F(PrintCommandsTest, HeadersAndWrappedLines)
{
    Open(std::string(25, 'a') + "\nshort\n");
    m_view.SetDisplayOptions({.lineNumbers = true, .header = true, .wrapColumn = 10});
    QStringList pages = PrintToPdfPages();
    ASSERT_EQ(pages.size(), 1);
    // The name's "fi" may come back from the PDF as one ligature character.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(
        QStringLiteral("le\\.txt \\d+/\\d+/\\d{4} \\d+:\\d+:\\d+ +page:1\\s"))))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral(
        "\\b1 *aaaaaaaaaa\\n +aaaaaaaaaa\\n +aaaaa\\n +2 *short"))))
        << pages[0].toStdString();

    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("file.txt"))));
    pages = PrintToPdfPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("page:")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("short")));

    m_doc.ShowLines("SrchList", {"found.txt"});
    pages = PrintToPdfPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("page:")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("found.txt")));
}

TEST_F(PrintCommandsTest, ThePrintingFontIsTheScreenFontScaledToThePrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    EXPECT_EQ(m_print.PrintingFont(printer).family(), QApplication::font().family());

    QFont screen;
    screen.setPixelSize(16);
    m_view.SetDisplayFont(&screen);
    EXPECT_EQ(m_print.PrintingFont(printer).pixelSize(), 16 * 300 / m_view.logicalDpiY());

    // A font in points is sized in the printer's pixels, so that it draws alike on the screen
    // of the preview.
    screen.setPointSize(12);
    m_view.SetDisplayFont(&screen);
    EXPECT_EQ(m_print.PrintingFont(printer).pixelSize(), 50);
}

// How a job is laid out for a comparison of its preview with its print.
struct PreviewCase {
    std::string name;
    std::string bytes;
    viewer::PrintSettings settings;
    int fontPixels; // the screen font's size; 0: none set
    bool selection; // lines 11 .. 21 through Print Selected Lines
};

void PrintTo(const PreviewCase& preview, std::ostream* out)
{
    *out << preview.name;
}

std::string Lines(int count, const std::string& text)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += text + " " + std::to_string(i) + "\n";
    return bytes;
}

const PreviewCase kPreviews[] = {
    {"numbers_header_and_margin", Lines(400, "line"),
        {.lineNumbers = true, .header = true, .leftMargin = 0.5f}, 0, false},
    {"a_line_wrapped_over_pages", "first\n" + std::string(3600, 'w') + "\nlast\n",
        {.lineNumbers = true, .header = false, .wrapColumn = 20}, 0, false},
    {"a_screen_font_set", Lines(300, "text of the line"),
        {.lineNumbers = false, .header = true, .leftMargin = 1.0f}, 15, false},
    {"the_selection", Lines(100, "line"), {.lineNumbers = true, .header = true}, 0, true},
};

class PreviewTable : public PrintCommandsTest, public testing::WithParamInterface<PreviewCase> {
protected:
    // The preview's page drawn on a PDF sheet of the printer's paper, as the preview draws it
    // on screen (at the printer's own resolution).
    QImage PreviewedPage(viewer::PrintPreviewDialog& preview, int page)
    {
        const QPrinter& printer = m_print.Printer();
        const QString pdf = m_dir.filePath(QStringLiteral("preview-%1.pdf").arg(page));
        QPrinter sheet(QPrinter::HighResolution);
        sheet.setOutputFormat(QPrinter::PdfFormat);
        sheet.setOutputFileName(pdf);
        sheet.setPageLayout(printer.pageLayout());
        sheet.setResolution(printer.resolution());
        sheet.setFullPage(true);
        preview.ShowPage(page);
        QPainter painter(&sheet);
        preview.PageWidget()->PaintPaper(painter, 1.0);
        painter.end();
        return PdfPageImage(pdf, 1);
    }

    // Page N of the job printed alone to a PDF file.
    QImage PrintedPage(int page)
    {
        QPrinter& printer = m_print.Printer();
        const QString pdf = m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(page));
        printer.setOutputFileName(pdf);
        printer.setFromTo(page, page);
        EXPECT_TRUE(m_print.PrintDocument(printer));
        printer.setFromTo(0, 0);
        return PdfPageImage(pdf, 1);
    }
};

// The preview shows, for its first, second and last page, what printing that page puts on
// paper: the same header, numbers, rows, margin and font at the same places.
TEST_P(PreviewTable, ThePageShownIsThePagePrinted)
{
    const PreviewCase& job = GetParam();
    Open(job.bytes);
    m_view.SetDisplayOptions(job.settings);
    if (job.fontPixels > 0) {
        QFont font(QStringLiteral("Monospace"));
        font.setPixelSize(job.fontPixels);
        m_view.SetDisplayFont(&font);
    }
    QPrinter& printer = m_print.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    if (job.selection)
        SelectLines(10, 20);

    bool compared = false;
    guisupport::AnswerNextModal([&](QWidget* modal) {
        auto* preview = qobject_cast<viewer::PrintPreviewDialog*>(modal);
        ASSERT_NE(preview, nullptr);
        const int last = preview->PageCount();
        EXPECT_EQ(last > 1, !job.selection);
        for (const int page : std::set<int>{1, std::min(2, last), last}) {
            SCOPED_TRACE("page " + std::to_string(page));
            const ImageDifference difference = Compare(PrintedPage(page),
                PreviewedPage(*preview, page));
            EXPECT_GT(difference.ink, 0);
            EXPECT_LE(difference.differing, 20);
        }
        compared = true;
        modal->close();
    }, 60000);
    if (job.selection)
        m_print.OnPrintSelectedLines();
    else
        m_print.OnPrintPreviewFile();
    EXPECT_TRUE(compared);
}

INSTANTIATE_TEST_SUITE_P(Jobs, PreviewTable, testing::ValuesIn(kPreviews),
    testsupport::CaseName());

TEST(PrintCommandsPrinter, MarginsAreThePrintersOrAtLeastTenMillimetres)
{
    const QMarginsF margins = viewer::PrintCommands::MakePrinter()->pageLayout().margins(
        QPageLayout::Millimeter);
    for (const qreal side : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        EXPECT_GE(side, 10.0);
}

// A PDF is proposed as the viewed file's name in the documents folder and titled with it; a
// file the user chose stays chosen.
TEST_F(PrintCommandsTest, APdfIsNamedAndTitledAfterTheViewedFile)
{
    OpenLines(3);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    m_print.NameTheJob(printer);
    EXPECT_EQ(printer.outputFileName(), QDir(folder).filePath(QStringLiteral("file.pdf")));
    EXPECT_EQ(printer.docName(), QStringLiteral("file.txt"));

    const QString chosen = m_dir.filePath(QStringLiteral("chosen.pdf"));
    printer.setOutputFileName(chosen);
    m_print.NameTheJob(printer);
    EXPECT_EQ(printer.outputFileName(), chosen);
    ASSERT_TRUE(m_print.PrintDocument(printer));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {chosen});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Title: +file.txt\n"))));
}

// Each Print dialog starts at every page of the job, whatever range the job before printed, and
// Print after a preview of Print Selected Lines prints the whole file.
TEST_F(PrintCommandsTest, EachPrintOffersEveryPageOfTheWholeFile)
{
    OpenLines(300);
    SelectLines(10, 20);
    guisupport::AnswerNextModal([](QWidget* modal) { modal->close(); });
    m_print.OnPrintSelectedLines();
    const QString pdf = m_dir.filePath(QStringLiteral("all.pdf"));
    QPrinter& printer = m_print.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPrintRange(QPrinter::PageRange); // as a one-page job before left it
    printer.setFromTo(1, 1);
    QPrintDialog::PrintRange offered = QPrintDialog::PageRange;
    int last = 0;
    guisupport::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->printRange();
        last = dialog->maxPage();
        dialog->accept();
    });
    m_print.OnPrintFile();
    EXPECT_EQ(offered, QPrintDialog::AllPages);
    const QStringList pages = PdfText(pdf);
    ASSERT_GT(last, 1);
    EXPECT_EQ(pages.size(), last);
    EXPECT_TRUE(pages.last().contains(QRegularExpression(QStringLiteral("\\b300 *line 300\\s*$"))));
}

// Print... in the preview of the selection goes to the print dialog: cancelled, the preview
// stays open on the selection; accepted, the selection is printed, the preview closes and the
// job is over (the print-selection flag cleared).
TEST_F(PrintCommandsTest, PrintFromThePreviewOfTheSelectionPrintsTheSelection)
{
    OpenLines(100);
    SelectLines(10, 20);
    const QString pdf = m_dir.filePath(QStringLiteral("from-preview.pdf"));
    QPrinter& printer = m_print.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    bool cancelledKeptThePreview = false;
    guisupport::AnswerNextModal([&](QWidget* preview) {
        guisupport::AnswerNextModal([](QWidget* printDialog) { printDialog->close(); });
        qobject_cast<viewer::PrintPreviewDialog*>(preview)
            ->Action(viewer::PrintPreviewDialog::Command::Print)->trigger();
        cancelledKeptThePreview = preview->isVisible() && m_print.GetPrintSelection();
        guisupport::AnswerNextModal([](QWidget* printDialog) {
            qobject_cast<QDialog*>(printDialog)->accept();
        });
        qobject_cast<viewer::PrintPreviewDialog*>(preview)
            ->Action(viewer::PrintPreviewDialog::Command::Print)->trigger();
    });
    m_print.OnPrintSelectedLines();
    EXPECT_TRUE(cancelledKeptThePreview);
    EXPECT_EQ(m_print.GetPreviewDialog(), nullptr);
    EXPECT_FALSE(m_print.GetPrintSelection());

    const QStringList pages = PdfText(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b11 *line 11\\n"))));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b21 *line 21\\s*$"))));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("line 22")));
}

} // namespace
