/*
 * Checks the about box, the column ruler and the help window, partly as bare widgets and partly
 * through the commands that open them. Tests on the fixture run a command through the frame's
 * router, then ask the frame for the window it now holds, so command state and window lifetime are
 * checked together. The plain tests build a dialog or call its static functions without a frame.
 * The ruler's drawing is judged from pixels, by finding where ink lies and comparing that with
 * font metrics.
 */
#include "app/shell/AboutDlg.h"
#include "app/FrameFixture.h"
#include "app/shell/HelpWindow.h"
#include "app/shell/RulerDlg.h"
#include "guisupport/ModalAnswer.h"
#include "Version.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <functional>
#include <utility>
#include <vector>

namespace {

class ShellCommandsTest : public FrameTest {
protected:
    bool RulerEnabled() { return frame->Router().QueryState(ui::id::kRuler).enabled; }
    // Returns whatever ruler the frame holds after the command, not necessarily a new one: with
    // the command disabled, that is the ruler already open.
    app::CRulerDlg* OpenRuler()
    {
        frame->Router().Execute(ui::id::kRuler);
        return frame->GetRuler();
    }
};

TEST(AboutDlg, ShowsTheReleaseWithTheVersionTheMakerAndTheBuild)
{
    app::CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About "));
    // One title and one version, the build's.
    EXPECT_EQ(about.ReleaseLabel()->text(),
        QStringLiteral("Trawlix - Rel %1\nMorvane").arg(QLatin1String(trawlix::kVersion)));
    EXPECT_TRUE(about.RightsLabel()->text().contains(QStringLiteral("Morvane")));
    EXPECT_TRUE(about.RightsLabel()->text().contains(QStringLiteral("GPL")));
    // As ctime() writes it: "Compiled:Mon Jul 17 19:55:14 1995".
    EXPECT_TRUE(about.BuildLabel()->text().contains(QRegularExpression(QStringLiteral(
        "^Compiled:[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}$"))))
        << about.BuildLabel()->text().toStdString();
}

TEST(RulerDlg, ItsScaleNumbersTheColumnsOneToEighty)
{
    const QString tens = app::CRulerDlg::TensLine();
    const QString units = app::CRulerDlg::UnitsLine();
    // Digit t sits at index 10t - 1, so nine blanks precede the 1, which marks column 10. Both
    // lines are 80 characters long.
    EXPECT_EQ(tens, QStringLiteral(
        "         1         2         3         4         5         6         7         8"));
    EXPECT_EQ(units, QStringLiteral(
        "12345678901234567890123456789012345678901234567890123456789012345678901234567890"));
}

// The x ranges with ink in the band of rows [top, bottom) of the image, left to right.
std::vector<std::pair<int, int>> InkRuns(const QImage& image, int top, int bottom)
{
    std::vector<std::pair<int, int>> runs;
    // The top right pixel of the band stands for the background, so it must be free of ink, and
    // the image must not be empty.
    const QRgb background = image.pixel(image.width() - 1, top);
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y)
            ink = image.pixel(x, y) != background;
        // Ranges are half open, so a column continues the last run only if that run ends at x. Ink
        // at 3, 4 and 7 gives {3, 5} and {7, 8}.
        if (ink && (runs.empty() || runs.back().second != x))
            runs.emplace_back(x, x + 1);
        else if (ink)
            runs.back().second = x + 1;
    }
    return runs;
}

// In a proportional font a blank is narrower than a digit: each tens digit still stands over
// its column's units digit.
TEST(RulerDlg, TheTensStandOverTheirColumnsInAProportionalFont)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    // The premise of the test: with a font whose blank is as wide as a digit, plain blanks would
    // line the digits up and nothing would be proved.
    ASSERT_LT(metrics.horizontalAdvance(QLatin1Char(' ')), metrics.horizontalAdvance('0'));
    app::CRulerDlg ruler(font, nullptr);
    const QImage image = ruler.grab().toImage();
    // The band is one text line high from the top edge, where the tens are expected.
    const std::vector<std::pair<int, int>> tens = InkRuns(image, 0, metrics.height());
    // One run for each digit 1 to 8; the loop below indexes by digit and relies on it.
    ASSERT_EQ(tens.size(), 8U);
    const QString units = app::CRulerDlg::UnitsLine();
    for (int t = 1; t <= 8; ++t) {
        // The middle of the ink must fall within the cell of units character 10t. For t = 1 that
        // is from the width of "123456789" up to the width of "1234567890".
        const int middle = (tens[t - 1].first + tens[t - 1].second) / 2;
        EXPECT_GE(middle, metrics.horizontalAdvance(units.left(10 * t - 1))) << t;
        EXPECT_LT(middle, metrics.horizontalAdvance(units.left(10 * t))) << t;
    }
}

// Each way of closing the ruler enables the command again; while one is open the command is
// disabled and does nothing.
TEST_F(ShellCommandsTest, EveryWayOfClosingTheRulerEnablesItsCommandAgain)
{
    const std::function<void(app::CRulerDlg*)> closers[] = {
        [](app::CRulerDlg* ruler) { ruler->close(); },
        [](app::CRulerDlg* ruler) { QTest::keyClick(ruler, Qt::Key_Escape); },
        [](app::CRulerDlg* ruler) {
            QTest::mouseClick(ruler, Qt::RightButton, {}, QPoint(5, 5));
        },
    };
    // Each pass starts from the state the previous closer left behind, so a ruler that was not let
    // go also stops the next pass.
    for (const auto& closeRuler : closers) {
        ASSERT_TRUE(RulerEnabled());
        app::CRulerDlg* ruler = OpenRuler();
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(ruler->windowTitle(), QStringLiteral("Trawlix Ruler"));
        EXPECT_EQ(ruler->font(), frame->GetFileView()->GetScreenFont());
        EXPECT_EQ(ruler->pos(), frame->centralWidget()->mapToGlobal(QPoint(0, 0)));
        EXPECT_FALSE(RulerEnabled());
        // Running the disabled command must leave the same ruler in place, neither replacing nor
        // closing it.
        EXPECT_EQ(OpenRuler(), ruler);
        closeRuler(ruler);
        // From here on the ruler pointer may dangle, so only the frame is asked.
        EXPECT_EQ(frame->GetRuler(), nullptr);
        EXPECT_TRUE(RulerEnabled());
    }
}

TEST(HelpWindow, FindsTheHelpBesideTheProgramOrInItsShareFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("share/trawlix/help")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("beside/help")));
    // A failed ASSERT leaves only this lambda, not the test. The folders must exist already, since
    // opening a file does not create them.
    const auto touch = [&](const QString& relative) {
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><title>Index</title></html>");
    };

    EXPECT_EQ(app::HelpWindow::FindIndex(dir.filePath(QStringLiteral("bin"))), QString());
    touch(QStringLiteral("share/trawlix/help/index.html"));
    // The share folder is a sibling of bin, one level above the program. Expected paths are
    // canonical because the temporary folder may itself be reached through a symbolic link.
    EXPECT_EQ(app::HelpWindow::FindIndex(dir.filePath(QStringLiteral("bin"))),
        QFileInfo(dir.filePath(QStringLiteral("share/trawlix/help/index.html")))
            .canonicalFilePath());
    // The share copy still exists next to this folder too, so the result also shows that help
    // beside the program is preferred.
    touch(QStringLiteral("beside/help/index.html"));
    EXPECT_EQ(app::HelpWindow::FindIndex(dir.filePath(QStringLiteral("beside"))),
        QFileInfo(dir.filePath(QStringLiteral("beside/help/index.html"))).canonicalFilePath());
}

TEST_F(ShellCommandsTest, HelpThatCannotBeFoundSaysSo)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    frame->SetProgramFolder(empty.path());
    QString text;
    // Arranged before the command runs, because a modal box holds up its caller until it is
    // answered. If no message box comes, text stays empty and the comparison below fails.
    guisupport::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            box->accept();
        }
    });
    frame->Router().Execute(ui::id::kHelpIndex);
    EXPECT_EQ(text, QStringLiteral("Failed to launch help."));
    EXPECT_EQ(frame->GetHelpWindow(), nullptr);
}

// The build copies the help beside the programs, the tests among them.
TEST_F(ShellCommandsTest, HelpOpensAtItsIndexAndGoesBackAndForward)
{
    frame->Router().Execute(ui::id::kHelpIndex);
    app::HelpWindow* help = frame->GetHelpWindow();
    ASSERT_NE(help, nullptr);
    QTextBrowser* browser = help->Browser();
    const QUrl index = browser->source();
    EXPECT_TRUE(index.toLocalFile().endsWith(QStringLiteral("help/index.html")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Contents")));

    // Resolving against the index swaps only the last part of the path, so the page comes from the
    // same help folder.
    browser->setSource(index.resolved(QUrl(QStringLiteral("printing.html"))));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Print Selected Lines")));
    ASSERT_TRUE(browser->isBackwardAvailable());
    browser->backward();
    EXPECT_EQ(browser->source(), index);
    ASSERT_TRUE(browser->isForwardAvailable());
    browser->forward();
    EXPECT_TRUE(browser->source().toLocalFile().endsWith(QStringLiteral("printing.html")));

    frame->Router().Execute(ui::id::kHelpIndex); // the same window, at the index again
    EXPECT_EQ(frame->GetHelpWindow(), help);
    EXPECT_EQ(browser->source(), index);
}

TEST_F(ShellCommandsTest, HelpCaptionNamesThePageAndTheHelpOnce)
{
    frame->Router().Execute(ui::id::kHelpIndex);
    app::HelpWindow* help = frame->GetHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Trawlix Help"));
    QTextBrowser* browser = help->Browser();
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("printing.html"))));
    // The page's title goes before the window's name, while the index above shows the name alone.
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Printing - Trawlix Help"));
}

TEST_F(ShellCommandsTest, EscapeAndCtrlWCloseTheHelp)
{
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(key.toString().toStdString());
        frame->Router().Execute(ui::id::kHelpIndex);
        app::HelpWindow* help = frame->GetHelpWindow();
        ASSERT_NE(help, nullptr);
        help->activateWindow();
        // Activation is asynchronous, and Qt delivers shortcuts only in the active window, so a
        // key sent too early would be lost.
        ASSERT_TRUE(QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }));
        // The keys go to the browser inside the window, so closing must work while the page has
        // the focus.
        QTest::keySequence(help->Browser(), key);
        // The pointer is used after closing, so the window must be hidden by it, not deleted at
        // once.
        EXPECT_TRUE(help->isHidden());
    }
}

} // namespace
