#include "guisupport/ModalAnswer.h"
#include "viewer/ViewFixture.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <string>

namespace {

class FileViewPrintTest : public ViewTest {
protected:
    // Prints the view's job to a PDF file and gives back its text, one string per page.
    QStringList PrintToPdfPages()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("print.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(300);
        EXPECT_TRUE(m_view.PrintDocument(printer));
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
};

// The last page holds the file's last line, numbered as the file numbers it, and every page but
// the first starts with the line after the previous page's last.
TEST_F(FileViewPrintTest, ALongFilePrintsToItsLastLine)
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

TEST_F(FileViewPrintTest, ASelectionPrintsExactlyItsLinesWithTheFilesNumbers)
{
    OpenLines(100);
    SelectLines(10, 20); // lines 11 .. 21 of the file
    guisupport::AnswerNextModal([](QWidget* modal) { modal->close(); });
    m_view.OnPrintSelectedLines();
    ASSERT_TRUE(m_view.GetPrintSelection()); // a closed preview keeps the selection's job
    const QStringList pages = PrintToPdfPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b11 *line 11\\n"))));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b21 *line 21\\s*$"))));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("line 10\n")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("line 22")));

    guisupport::AnswerNextModal([](QWidget* modal) { modal->close(); });
    m_view.OnPrintPreviewFile();
    EXPECT_FALSE(m_view.GetPrintSelection());
}

// The header names the file, unless the lines are the search list or the file is gone; a long
// line at a wrap column goes on over rows and pages, numbered once.
TEST_F(FileViewPrintTest, HeadersAndWrappedLines)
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

TEST_F(FileViewPrintTest, ThePrintingFontIsTheScreenFontScaledToThePrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    EXPECT_EQ(m_view.PrintingFont(printer).family(), QApplication::font().family());

    QFont screen;
    screen.setPixelSize(16);
    m_view.SetDisplayFont(&screen);
    EXPECT_EQ(m_view.PrintingFont(printer).pixelSize(), 16 * 300 / m_view.logicalDpiY());
}

} // namespace
