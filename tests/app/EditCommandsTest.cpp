/*
 * Runs the edit commands of a complete main frame through its command router and checks what they
 * leave on the clipboard, in the text buffer and in the view. A test writes a small file to a
 * temporary folder, opens it, marks lines with simulated mouse events, then runs a command by its
 * id or by a key. The clipboard is shared by the whole process, so it is emptied before each test.
 * A file has to be open before the buffer helpers are used.
 */
#include "app/FrameFixture.h"
#include "app/optionsbar/OptionsBar.h"
#include "app/status/StsMtr.h"
#include "platform/CodePage.h"
#include "text/TextBuf.h"
#include "ui/CommandIds.h"
#include "ui/LinesMimeData.h"
#include "viewer/FileView.h"
#include "viewer/FindReplace.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace {

class EditCommandsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Text left by an earlier test would otherwise decide whether Paste and Append are
        // enabled, and the Cut test asserts that the clipboard starts empty.
        QGuiApplication::clipboard()->clear();
    }

    // Lines "line 0" .. "line N-1", so that a line's text names its index.
    void OpenLines(int count)
    {
        // The file has plain LF ends and one after the last line, so OpenLines(3) gives exactly 3
        // lines. The CR LF expected on the clipboard therefore comes from the commands, not from
        // the file.
        std::string bytes;
        for (int i = 0; i < count; ++i)
            bytes += "line " + std::to_string(i) + "\n";
        Open(bytes);
    }

    // A failed ASSERT returns from this helper only, which is why it is void; the calling test
    // runs on.
    void Open(const std::string& bytes)
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("lines.txt"));
        QFile file(path);
        // The name is the same at each call, so a test that opens several files must replace the
        // earlier contents.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Closing flushes the buffered bytes to disk before the frame reads the file.
        file.close();
        // Loops call this again after an edit, so the buffer about to be replaced may hold
        // changes.
        DiscardChangesOnNextOpen();
        ASSERT_TRUE(frame->Open({QFile::encodeName(path).toStdString()}));
    }

    // Selects lines lo .. hi with a press and a release, as the mouse does, scrolling lo to the
    // top first when the lines are not on screen.
    void Select(text::LineIndex lo, text::LineIndex hi)
    {
        const text::LineIndex first = View().GetFirstLine();
        // The rows on screen run from first to first + GetRows() - 1. The scroll is relative: lo 3
        // with first 10 scrolls by -7.
        if (lo < first || hi >= first + View().GetRows())
            View().ScrollLines(lo - first);
        const int height = View().GetLineHeight();
        const auto rowPoint = [&](text::LineIndex line) {
            return QPoint(40, static_cast<int>(line - View().GetFirstLine()) * height + height / 2);
        };
        View().OnLButtonDown(rowPoint(lo));
        View().OnLButtonUp(rowPoint(hi));
        // Confirms that the points hit the intended lines, so that a later mismatch can be put
        // down to the command.
        ASSERT_TRUE(View().GetSelection().IsMarked());
        ASSERT_EQ(View().GetSelection().Low(), lo);
        ASSERT_EQ(View().GetSelection().High(), hi);
    }

    bool Enabled(int command) { return frame->Router().QueryState(command).enabled; }
    bool Run(int command) { return frame->Router().Execute(command); }
    viewer::CFileView& View() { return *frame->GetFileView(); }
    // Needs an open file, since the buffer pointer is dereferenced; before the first open there is
    // no buffer.
    text::CTextBuf& Buffer() { return *View().GetTextBuf(); }
    std::string Line(text::LineIndex line) { return std::string(*Buffer().GetLinePos(line)); }
    static QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
    static QByteArray ClipboardLines()
    {
        return QGuiApplication::clipboard()->mimeData()->data(ui::LinesMimeData::kLinesMimeType);
    }

    QTemporaryDir m_dir;
};

// Chooses a code page for one test and brings the one before back.
class CodePageScope {
public:
    explicit CodePageScope(platform::CodePage page) { platform::SelectCodePage(page); }
    // Runs also when a failed ASSERT leaves the test early, so the page does not leak into later
    // tests.
    ~CodePageScope() { platform::SelectCodePage(m_before); }

private:
    // The initializer runs before the constructor's body and so reads the old page. Assigned after
    // SelectCodePage, it would hold the new one and nothing would be restored.
    platform::CodePage m_before = platform::ActiveCodePage();
};

TEST_F(EditCommandsTest, CopyThenAppendLeavesFourLines)
{
    OpenLines(20);
    Select(3, 5);
    ASSERT_TRUE(Run(ui::id::kEditCopy));
    EXPECT_EQ(ClipboardText(), QStringLiteral("line 3\r\nline 4\r\nline 5\r\n"));
    Select(9, 9);
    ASSERT_TRUE(Run(ui::id::kAppend));
    EXPECT_EQ(ClipboardText(), QStringLiteral("line 3\r\nline 4\r\nline 5\r\nline 9\r\n"));
    // Append has to extend this format along with the text, or the two would describe different
    // contents.
    EXPECT_EQ(ClipboardLines(), QByteArray("line 3\r\nline 4\r\nline 5\r\nline 9\r\n"));
    EXPECT_EQ(Buffer().GetLineCount(), 20) << "the buffer is left as it was";
}

TEST_F(EditCommandsTest, AppendJoinsTextWithoutAFinalLineEnd)
{
    OpenLines(5);
    QGuiApplication::clipboard()->setText(QStringLiteral("first\nsecond"));
    Select(1, 2);
    ASSERT_TRUE(Run(ui::id::kAppend));
    EXPECT_EQ(ClipboardText(), QStringLiteral("first\nsecondline 1\r\nline 2\r\n"));
}

// Cut goes with the selected lines of a text file, whatever the clipboard holds (nothing after
// a fresh start).
TEST_F(EditCommandsTest, CutIsEnabledWhileLinesOfATextFileAreSelected)
{
    OpenLines(10);
    EXPECT_FALSE(Enabled(ui::id::kEditCut));
    Select(2, 3);
    ASSERT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(Enabled(ui::id::kEditCut));
    ASSERT_TRUE(Run(ui::id::kEditCut));
    EXPECT_EQ(ClipboardText(), QStringLiteral("line 2\r\nline 3\r\n"));
    EXPECT_EQ(Buffer().GetLineCount(), 8);
    EXPECT_EQ(Line(2), "line 4");
    // The view starts one line above the cut, 2 - 1 = 1.
    EXPECT_EQ(View().GetFirstLine(), 1);
}

TEST_F(EditCommandsTest, CutWithoutASelectionKeepsTheClipboardAndTheLines)
{
    OpenLines(10);
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    EXPECT_FALSE(Enabled(ui::id::kEditCut));
    EXPECT_FALSE(Run(ui::id::kEditCut));
    EXPECT_EQ(ClipboardText(), QStringLiteral("keep me"));
    EXPECT_EQ(Buffer().GetLineCount(), 10);
}

TEST_F(EditCommandsTest, CutOfLinesBeyondTheFileDeletesNothing)
{
    OpenLines(3);
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    const int height = View().GetLineHeight();
    View().OnLButtonDown(QPoint(40, height / 2));
    // The middle of row 5, while the file's last line is 2.
    View().OnMouseMove(QPoint(40, 5 * height + height / 2)); // below the last line
    ASSERT_GE(View().GetSelection().High(), 3);
    // Cut runs with the button still down, while the selection reaches past the file. Its result
    // is not asserted; what counts is that neither clipboard nor lines change.
    Run(ui::id::kEditCut);
    View().OnLButtonUp(QPoint(40, 5 * height + height / 2));
    EXPECT_EQ(ClipboardText(), QStringLiteral("keep me"));
    EXPECT_EQ(Buffer().GetLineCount(), 3) << "lines that could not be copied stay";
}

// Delete shows from the line before the first deleted one; the line count, the scroll bar and
// the position cell follow at once.
TEST_F(EditCommandsTest, DeleteShowsFromTheLineBeforeTheDeletedOnes)
{
    struct Case {
        text::LineIndex lo, hi, top;
        const char* firstLeft;
    };
    for (const Case& c : {Case{0, 1, 0, "line 2"}, Case{10, 12, 9, "line 13"}}) {
        SCOPED_TRACE(c.lo);
        OpenLines(200);
        Select(c.lo, c.hi);
        ASSERT_TRUE(Run(ui::id::kEditClear));
        EXPECT_EQ(Buffer().GetLineCount(), 200 - (c.hi - c.lo + 1));
        EXPECT_EQ(View().GetLineCount(), Buffer().GetLineCount());
        EXPECT_EQ(View().GetFirstLine(), c.top);
        EXPECT_EQ(Line(c.lo), c.firstLeft);
        EXPECT_FALSE(View().GetSelection().IsMarked());
        EXPECT_EQ(View().verticalScrollBar()->value(),
            viewer::VerticalPosition(c.top, View().GetLineCount()));
        // The cell counts from 1, so top 9 of 197 lines reads [10/197].
        EXPECT_TRUE(frame->GetStatusBar()->GetPositionText().endsWith(
            QStringLiteral("[%1/%2]").arg(c.top + 1).arg(View().GetLineCount())));
    }
}

TEST_F(EditCommandsTest, PasteInsertsAfterTheFirstSelectedLine)
{
    OpenLines(20);
    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny\r\n"));
    Select(4, 6);
    ASSERT_TRUE(Run(ui::id::kEditPaste));
    EXPECT_EQ(Buffer().GetLineCount(), 22);
    EXPECT_EQ(Line(4), "line 4");
    EXPECT_EQ(Line(5), "x");
    EXPECT_EQ(Line(6), "y");
    EXPECT_EQ(Line(7), "line 5");
    EXPECT_FALSE(View().GetSelection().IsMarked());
    EXPECT_EQ(View().GetFirstLine(), 3);
    EXPECT_EQ(View().GetLineCount(), 22);
    EXPECT_EQ(frame->GetLastFile(), View().GetFileName());
    EXPECT_TRUE(frame->GetStatusBar()->GetPositionText().endsWith(QStringLiteral("[4/22]")));
}

TEST_F(EditCommandsTest, PasteWithoutASelectionDoesNothing)
{
    OpenLines(5);
    QGuiApplication::clipboard()->setText(QStringLiteral("x\n"));
    // Paste is enabled without a selection too; it is the command itself that then leaves the
    // lines alone.
    ASSERT_TRUE(Enabled(ui::id::kEditPaste));
    Run(ui::id::kEditPaste);
    EXPECT_EQ(Buffer().GetLineCount(), 5);
}

TEST_F(EditCommandsTest, PasteAboveTheFirstLineAppendsAtTheEnd)
{
    OpenLines(5);
    QGuiApplication::clipboard()->setText(QStringLiteral("x\n"));
    const int height = View().GetLineHeight();
    View().OnLButtonDown(QPoint(40, height / 2));
    // Above the view: a height of 16 gives y = -24. This makes the selection's low end negative,
    // so there is no line to insert after.
    View().OnMouseMove(QPoint(40, -height * 3 / 2));
    View().OnLButtonUp(QPoint(40, -height * 3 / 2));
    ASSERT_LT(View().GetSelection().Low(), 0);
    ASSERT_TRUE(Run(ui::id::kEditPaste));
    EXPECT_EQ(Buffer().GetLineCount(), 6);
    EXPECT_EQ(Line(5), "x");
    EXPECT_EQ(View().GetFirstLine(), 0);
}

TEST_F(EditCommandsTest, FindNextAfterAnEditStartsFromTheSecondLine)
{
    Open("alpha 0\nalpha 1\nbeta\nalpha 3\nalpha 4\nbeta\n");
    frame->GetOptionsBar()->Combo(ui::id::kSearchText)->setEditText("alpha");
    viewer::FindReplace& find = View().GetFindReplace();
    find.FindFirst("alpha", false, false);
    find.FindNext("alpha", false, false, true);
    find.FindNext("alpha", false, false, true);
    ASSERT_EQ(find.GetLastFoundLine(), 3);
    Select(5, 5);
    ASSERT_TRUE(Run(ui::id::kEditClear));
    EXPECT_EQ(find.GetLastFoundLine(), 0);
    ASSERT_TRUE(find.FindNext("alpha", false, false, true));
    EXPECT_EQ(find.GetLastFoundLine(), 1);
}

TEST_F(EditCommandsTest, SaveAsWritesTheSelectedLinesOrTheWholeBuffer)
{
    OpenLines(6);
    const std::string selected = QFile::encodeName(m_dir.filePath("selected.txt")).toStdString();
    const std::string whole = QFile::encodeName(m_dir.filePath("whole.txt")).toStdString();
    Select(2, 3);
    ASSERT_TRUE(View().SaveLines(selected));
    View().setFocus();
    // Escape drops the selection, so the second save writes all six lines.
    QTest::keyClick(&View(), Qt::Key_Escape);
    ASSERT_TRUE(View().SaveLines(whole));
    QFile selectedFile(QString::fromStdString(selected));
    ASSERT_TRUE(selectedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(selectedFile.readAll(), QByteArray("line 2\r\nline 3\r\n"));
    QFile wholeFile(QString::fromStdString(whole));
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(wholeFile.readAll().count("\r\n"), 6);
}

// A line that is no valid UTF-8 shows as Windows-1252 characters to other programs but comes
// back with its own bytes.
TEST_F(EditCommandsTest, BytesThatAreNotUtf8SurviveACopyAndPaste)
{
    const CodePageScope utf8(platform::CodePage::Utf8);
    // UTF-8 with stray bytes (as many characters beyond ASCII as strays), loaded as bytes.
    Open("caf\xe9 \xff\xfe\nplain \xc3\xa9\xc3\xa9\xc3\xa9\n");
    Select(0, 0);
    ASSERT_TRUE(Run(ui::id::kEditCopy));
    // Each stray byte shows as its Windows-1252 character: e9 as é, ff as ÿ, fe as þ.
    EXPECT_EQ(ClipboardText(), QStringLiteral("caf\u00e9 \u00ff\u00fe\r\n"));
    Select(1, 1);
    ASSERT_TRUE(Run(ui::id::kEditPaste));
    // The pasted line has the single byte e9 again, not c3 a9, the UTF-8 form of the é shown in
    // the clipboard's text.
    EXPECT_EQ(Line(2), "caf\xe9 \xff\xfe");
}

TEST_F(EditCommandsTest, OtherProgramsTextPastesInTheCodePage)
{
    struct Case {
        platform::CodePage page;
        std::string bytes;
    };
    for (const Case& c : {Case{platform::CodePage::Utf8, "caf\xc3\xa9"},
             Case{platform::CodePage::Windows1252, "caf\xe9"}}) {
        // Set before the file is opened and restored at the end of each round, so the second case
        // does not build on the first.
        const CodePageScope scope(c.page);
        OpenLines(2);
        // Carries text only, without the program's own lines format, so Paste has to encode the é
        // itself. The clipboard takes ownership of the object.
        auto* data = new QMimeData;
        data->setText(QStringLiteral("caf\u00e9\n"));
        QGuiApplication::clipboard()->setMimeData(data);
        Select(0, 0);
        ASSERT_TRUE(Run(ui::id::kEditPaste));
        EXPECT_EQ(Line(1), c.bytes);
    }
}

TEST_F(EditCommandsTest, EnableRules)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_TRUE(Enabled(ui::id::kEditPaste)) << "no buffer yet";
    EXPECT_FALSE(Enabled(ui::id::kAppend));
    EXPECT_FALSE(Enabled(ui::id::kEditCut));
    EXPECT_TRUE(Enabled(ui::id::kClearClipboard));

    OpenLines(10);
    EXPECT_FALSE(Enabled(ui::id::kEditCopy));
    EXPECT_FALSE(Enabled(ui::id::kEditClear));
    EXPECT_TRUE(Enabled(ui::id::kAppend));
    Select(1, 2);
    EXPECT_TRUE(Enabled(ui::id::kEditCopy));
    EXPECT_TRUE(Enabled(ui::id::kEditClear));

    ASSERT_TRUE(Run(ui::id::kClearClipboard));
    EXPECT_FALSE(Enabled(ui::id::kClearClipboard));
    EXPECT_FALSE(Enabled(ui::id::kEditPaste));
    EXPECT_FALSE(Enabled(ui::id::kAppend));

    // The length counts two control bytes, a space and six letters. The space also ends the hex
    // escape, which would otherwise take in the "b".
    Open(std::string("\x01\x02 binary", 9));
    ASSERT_FALSE(Buffer().IsText());
    // The clipboard was cleared above. Without new text, Paste and Append would be disabled for
    // that reason and the checks would say nothing about binary files.
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_FALSE(Enabled(ui::id::kEditPaste));
    EXPECT_FALSE(Enabled(ui::id::kAppend));
    EXPECT_FALSE(Enabled(ui::id::kEditCut));
    Select(0, 0);
    EXPECT_TRUE(Enabled(ui::id::kEditCopy));
    EXPECT_FALSE(Enabled(ui::id::kEditClear)) << "a binary file's rows are its bytes: none go";
    EXPECT_FALSE(Enabled(ui::id::kEditCut));
}

// Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z, Ctrl+Y) take each edit back and forth, a Replace All
// as one step, back to the file as loaded; a line changed out of view comes into view.
TEST_F(EditCommandsTest, UndoAndRedoTakeEveryEditBackAndForth)
{
    OpenLines(200);
    EXPECT_FALSE(Enabled(ui::id::kEditUndo));
    EXPECT_FALSE(Enabled(ui::id::kEditRedo));
    Select(3, 4);
    ASSERT_TRUE(Run(ui::id::kEditClear));
    View().GetFindReplace().ReplaceAll(search::Matcher::Plain("line 15", true, false), "LINE 15");
    ASSERT_EQ(Line(148), "LINE 150");
    ASSERT_EQ(Line(13), "LINE 15");
    ASSERT_LT(View().GetRows(), 140);
    ASSERT_EQ(Buffer().GetLineCount(), 198);
    EXPECT_TRUE(Enabled(ui::id::kEditUndo));

    View().ScrollLines(170 - View().GetFirstLine());
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Line(148), "line 150");
    EXPECT_EQ(Line(13), "line 15");
    // One line above the first restored line, 13 - 1 = 12.
    EXPECT_EQ(View().GetFirstLine(), 12) << "the first undone line is shown";
    EXPECT_TRUE(Enabled(ui::id::kEditRedo));
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Buffer().GetLineCount(), 200);
    EXPECT_EQ(Line(3), "line 3");
    // Two edits were made and two undone, so the buffer is back to the file as loaded.
    EXPECT_FALSE(Enabled(ui::id::kEditUndo));

    // Redo goes in the order of the edits: first the deletion, then the replacement.
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Buffer().GetLineCount(), 198);
    QTest::keyClick(&View(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Line(148), "LINE 150");
    EXPECT_FALSE(Enabled(ui::id::kEditRedo));
}

TEST_F(EditCommandsTest, KeysReachTheCommands)
{
    OpenLines(10);
    Select(0, 1);
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), QStringLiteral("line 0\r\nline 1\r\n"));
    Select(5, 5);
    QTest::keyClick(&View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Buffer().GetLineCount(), 12);
    Select(0, 0);
    QTest::keyClick(&View(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Buffer().GetLineCount(), 11);
}

} // namespace
