/*
 * Drives the record commands through the main window: set record length, find and delete records,
 * replace a column, and translate strings from one file to another. A test arms an answer for the
 * next modal dialog and then executes the command; the answer runs inside the dialog's event loop,
 * fills the fields and closes it. Afterwards the text buffer, the view, the status text or the
 * output file is checked. The order matters, because the command does not return until its dialog
 * is closed.
 */
#include "app/FrameFixture.h"
#include "app/status/StsMtr.h"
#include "guisupport/ModalAnswer.h"
#include "support/BufferLines.h"
#include "support/TempDir.h"
#include "text/TextBuf.h"
#include "document/ColumnDlg.h"
#include "document/Doc.h"
#include "document/FindDeleteDlg.h"
#include "document/LreclDlg.h"
#include "document/TranslateDlg.h"
#include "ui/CommandIds.h"
#include "ui/DataExchange.h"
#include "viewer/FileView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::LinesOf;
using testsupport::TempDir;

// Reads in binary so that CR and LF are compared as they lie in the file. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Presses OK on the dialog with each text in turn in the field; every text but the last is
// to be refused with the message given beside it.
struct FieldTry {
    QString text;
    QString refusal; // empty: accepted
};

// Must be called from inside the dialog's answer, with the other fields already filled, since each
// try presses OK for the dialog as a whole.
void TryField(QDialog* dialog, QLineEdit* field, const std::vector<FieldTry>& tries)
{
    for (const FieldTry& attempt : tries) {
        field->setText(attempt.text);
        QString shown;
        // The answer is armed before accept, which does not return until the message box is
        // closed. For a text to be accepted nothing is armed and "shown" stays empty, which equals
        // the empty refusal.
        if (!attempt.refusal.isEmpty())
            guisupport::AnswerNextModal([&shown](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                shown = box->text();
                box->accept();
            });
        dialog->accept();
        EXPECT_EQ(shown, attempt.refusal) << attempt.text.toStdString();
        // A refused text leaves the dialog open for the next try; an accepted one closes it.
        EXPECT_EQ(dialog->isVisible(), !attempt.refusal.isEmpty()) << attempt.text.toStdString();
    }
}

class RecordToolsTest : public FrameTest {
protected:
    // Needs an open file, as the pointer is not checked. The buffer is asked for anew on each
    // call, so no test keeps a reference across an open.
    text::CTextBuf& Buffer() { return *frame->GetActiveDocument()->GetTextBuf(); }
    viewer::CFileView& View() { return *frame->GetFileView(); }
    // What the status bar says after a command.
    QString Told() const { return frame->GetStatusBar()->GetIdleText(); }

    void Open(const std::string& bytes)
    {
        // Tests that loop over cases open the next file over a buffer the last command changed, so
        // this is arranged before the open.
        DiscardChangesOnNextOpen();
        frame->Open({m_dir.Write("records.txt", bytes)});
        // A failed ASSERT leaves this helper and not the calling test.
        ASSERT_NE(frame->GetActiveDocument()->GetTextBuf(), nullptr);
    }

    // Runs the command with its dialog answered.
    void Run(int command, std::function<void(QWidget*)> answer)
    {
        // Armed first: Execute blocks in the dialog, so an answer set after it would come too
        // late.
        guisupport::AnswerNextModal(std::move(answer));
        ASSERT_TRUE(frame->Router().Execute(command));
    }

    std::string Numbered(int count)
    {
        std::string bytes;
        for (int i = 1; i <= count; ++i)
            bytes += (i % 3 == 0 ? "ERROR " : "line ") + std::to_string(i) + "\r\n";
        return bytes;
    }

    TempDir m_dir;
};

// Blanks around the number are allowed, trailing letters are not. "0" is a number but "+0" is not,
// and a value out of range is clamped to the nearest int. The smallest int is written as a
// subtraction because 2147483648 does not fit an int literal.
TEST(DataExchange, ReadsIntegersAsTyped)
{
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"42", 42}, {" -7\t", -7}, {"+5", 5}, {"+0", std::nullopt}, {"0", 0}, {"", std::nullopt}, {"4x", std::nullopt},
        {"word", std::nullopt}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::ParseInt(c.text), c.value) << c.text;
}

TEST_F(RecordToolsTest, SetRecordLengthKeepsTheTopLineAndTheSelection)
{
    // Line i has i % 17 characters, each the letter i % 26 places after "a". Index 20 is therefore
    // 20 % 17 = 3 times "u", the line the view is scrolled to.
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += std::string(static_cast<std::size_t>(i % 17), 'a' + i % 26) + "\r\n";
    Open(bytes);
    View().ScrollLines(20);
    // One pixel into the third visible row, so the click falls clearly inside a line.
    const int row = View().GetLineHeight() * 2 + 1;
    View().OnLButtonDown(QPoint(5, row));
    View().OnLButtonUp(QPoint(5, row));
    // Taken before the command, to be compared with the selection after it.
    const viewer::LineSelection selection = View().GetSelection();
    ASSERT_TRUE(selection.IsMarked());
    Run(ui::id::kSetRecordLength, [](QWidget* modal) {
        auto* dialog = qobject_cast<document::CLreclDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "LRECL Parameters");
        EXPECT_EQ(dialog->LengthField()->text(), "3") << "the top line's length (line 21)";
        // Both limits are tried from outside, then a text that is no number, which has a message
        // of its own; 5 is accepted and closes the dialog.
        TryField(dialog, dialog->LengthField(),
                 {{"0", "Please enter an integer between 1 and 4096."},
                  {"4097", "Please enter an integer between 1 and 4096."},
                  {"five", "Please enter an integer."},
                  {"5", ""}});
    });
    for (const std::string& line : LinesOf(Buffer()))
        ASSERT_EQ(line.size(), 5u);
    // Shorter lines are filled with blanks at the end: "uuu" gains two. Longer ones are cut to 5.
    EXPECT_EQ(*Buffer().GetLinePos(20), "uuu  ");
    EXPECT_EQ(View().GetFirstLine(), 20);
    EXPECT_EQ(View().GetSelection(), selection);
    EXPECT_EQ(std::string(View().GetVisibleLines().front()), "uuu  ");
    // The lengths repeat every 17 lines, and length 5 falls on indexes 5, 22 and so on up to 192,
    // which is 12 lines; 200 - 12 = 188 were changed.
    EXPECT_EQ(Told(), "Set Record Length: 188 lines changed") << "12 lines were 5 long already";
}

// Set Record Length (Ctrl+L) does nothing while the window is busy with another command, here
// while Find / Delete Records waits for its answer; once the window is free it asks again.
TEST_F(RecordToolsTest, SetRecordLengthDoesNothingWhileBusy)
{
    Open("abc\r\nabcdefgh\r\n");
    int lengthDialogs = 0;
    QTimer watch; // counts and closes any LRECL Parameters dialog that opens
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&lengthDialogs] {
        // The timer also fires in the event loops of modal dialogs. It looks for the length dialog
        // by type, so the Find / Delete dialog that is open meanwhile is left alone.
        if (auto* dialog = qobject_cast<document::CLreclDlg*>(QApplication::activeModalWidget())) {
            ++lengthDialogs;
            dialog->reject();
        }
    });
    watch.start();
    Run(ui::id::kFindDelete, [this, &lengthDialogs](QWidget* modal) {
        EXPECT_TRUE(frame->IsBusy());
        // Called from inside the other command's dialog. Should a length dialog open after all,
        // the timer closes it, so the test fails on the count and does not hang.
        frame->Router().Execute(ui::id::kSetRecordLength);
        // Gives the 10 ms timer a few rounds, in case a dialog opens late.
        QTest::qWait(30);
        EXPECT_EQ(lengthDialogs, 0);
        qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(LinesOf(Buffer()), (std::vector<std::string>{"abc", "abcdefgh"}));
    // Execute returns here because the timer rejects the dialog; that also makes the count 1.
    frame->Router().Execute(ui::id::kSetRecordLength);
    EXPECT_EQ(lengthDialogs, 1);
}

TEST_F(RecordToolsTest, RecordCommandsAreDisabledForABinaryFile)
{
    // The length is given because a C string would end at the NUL byte, which is what makes the
    // file binary.
    Open(std::string("a\0b", 3));
    for (int command : {ui::id::kSetRecordLength, ui::id::kFindDelete, ui::id::kReplaceColumn}) {
        EXPECT_FALSE(frame->Router().QueryState(command).enabled) << command;
    }
    // Translate stays enabled, as it works on files named in its own dialog and not on the open
    // buffer.
    EXPECT_TRUE(frame->Router().QueryState(ui::id::kTranslate).enabled);
}

TEST_F(RecordToolsTest, FindDeleteRemovesTheRecordsAndShowsTheTop)
{
    // Each case lists the lines that must remain of the six opened below. Column 0 means anywhere;
    // other columns count from 1, and the match must begin there: "ERROR" at column 3 hits "x
    // errors" alone. Plain text ignores case. Empty text matches every line, so it deletes all of
    // them, or none when the lines without a match are chosen.
    const struct {
        const char* name;
        QString text;
        bool noMatches;
        QString column;
        bool wholeWord;
        std::vector<std::string> lines;
        // Has a default so that the plain-text cases can leave it out.
        bool regex = false;
    } cases[] = {
        {"matches", "error", false, "0", false, {"line 1", ""}},
        {"regex", "^(line|x) ", false, "0", false, {"ERROR 3", "the ERROR", "", "ERRORS"}, true},
        {"regex_at_column", "R+O", false, "2", false,
         {"line 1", "the ERROR", "x errors", "", }, true},
        {"no_matches", "error", true, "0", false, {"ERROR 3", "the ERROR", "x errors", "ERRORS"}},
        {"whole_word", "ERROR", false, "0", true, {"line 1", "x errors", "", "ERRORS"}},
        {"column_3", "ERROR", false, "3", false, {"line 1", "ERROR 3", "the ERROR", "", "ERRORS"}},
        {"empty_text", "", false, "0", false, {}},
        {"empty_text_no_matches", "", true, "0", false,
         {"line 1", "ERROR 3", "the ERROR", "x errors", "", "ERRORS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("line 1\r\nERROR 3\r\nthe ERROR\r\nx errors\r\n\r\nERRORS\r\n");
        View().ScrollLines(3);
        Run(ui::id::kFindDelete, [&c](QWidget* modal) {
            auto* dialog = qobject_cast<document::CFindDeleteDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Find / Delete Records");
            dialog->MatchField()->setText(c.text);
            dialog->NoMatchesButton()->setChecked(c.noMatches);
            dialog->WholeWordBox()->setChecked(c.wholeWord);
            dialog->RegexBox()->setChecked(c.regex);
            // The column is entered last, since its accepted try presses OK and so runs the
            // command with the other fields as they stand.
            TryField(dialog, dialog->ColumnField(),
                     {{"4096", "Please enter an integer between 0 and 4095."},
                      {"-", "Please enter a positive integer."},
                      {c.column, ""}});
        });
        EXPECT_EQ(LinesOf(Buffer()), c.lines);
        // Six lines were opened, so the rest is the number deleted. The case column_3 removes one
        // line and covers the singular wording.
        const std::size_t deleted = 6 - c.lines.size();
        EXPECT_EQ(Told(), QStringLiteral("Find/Delete: %1 line%2 deleted")
                              .arg(deleted)
                              .arg(deleted == 1 ? "" : "s"));
        EXPECT_EQ(View().GetFirstLine(), 0);
        // The view reports one line even when the buffer has none, as after the case empty_text.
        EXPECT_EQ(View().GetLineCount(), std::max<text::LineIndex>(1, Buffer().GetLineCount()));
        EXPECT_FALSE(View().GetSelection().IsMarked());
        EXPECT_FALSE(frame->IsBusy());
    }
}

TEST_F(RecordToolsTest, ARegularExpressionThatDoesNotCompileKeepsTheDialogOpen)
{
    Open("keep\r\nERROR 3\r\n");
    Run(ui::id::kFindDelete, [](QWidget* modal) {
        auto* dialog = qobject_cast<document::CFindDeleteDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->RegexBox()->setChecked(true);
        // The pattern "a(" is two characters long, so offset 2 is its end, where the closing
        // parenthesis is missed. The same dialog then takes a corrected pattern and runs with it.
        TryField(dialog, dialog->MatchField(),
                 {{"a(", "The regular expression does not compile: missing closing "
                         "parenthesis at offset 2"},
                  {"^ERR", ""}});
    });
    EXPECT_EQ(LinesOf(Buffer()), std::vector<std::string>{"keep"});
}

TEST_F(RecordToolsTest, ColumnReplaceRewritesTheChosenLines)
{
    // Start and end are columns counted from 1, both included. In at_column "AB" stands at column
    // 4, and columns 10 to 12 of that line, "567", become "999". An empty replacement deletes the
    // columns; an end one before the start inserts, so 5 and 4 put "++" after the fourth
    // character. The line "ab" is too short for these ranges and stays. A start of 0 or a column
    // beyond the text is accepted but changes nothing.
    const struct {
        const char* name;
        QString text, column, start, end, replacement;
        std::vector<std::string> lines;
        // Holds the count with its noun, so that "1 line" and "0 lines" are both checked.
        const char* told;
    } cases[] = {
        {"every_line", "", "0", "1", "3", "XYZ", {"XYZdefgh", "XYZAB12345678", "ab"}, "2 lines"},
        {"at_column", "AB", "4", "10", "12", "999", {"abcdefgh", "xyzAB12349998", "ab"},
         "1 line"},
        {"delete_columns", "", "0", "4", "6", "", {"abcgh", "xyz2345678", "ab"}, "2 lines"},
        {"insert", "", "0", "5", "4", "++", {"abcd++efgh", "xyzA++B12345678", "ab"}, "2 lines"},
        {"start_0", "", "0", "0", "3", "X", {"abcdefgh", "xyzAB12345678", "ab"}, "0 lines"},
        {"column_4096", "a", "4096", "1", "1", "X", {"abcdefgh", "xyzAB12345678", "ab"},
         "0 lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("abcdefgh\r\nxyzAB12345678\r\nab\r\n");
        View().ScrollLines(2);
        Run(ui::id::kReplaceColumn, [&c](QWidget* modal) {
            auto* dialog = qobject_cast<document::CColumnDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Column Search/Replace");
            dialog->MatchField()->setText(c.text);
            dialog->MatchCaseBox()->setChecked(true);
            dialog->ReplacementField()->setText(c.replacement);
            dialog->StartField()->setText(c.start);
            dialog->ColumnField()->setText(c.column);
            // The end column is tried last because OK takes all the fields at once; those above
            // must be filled by then.
            TryField(dialog, dialog->EndField(),
                     {{"4096", "Please enter an integer between 0 and 4095."}, {c.end, ""}});
        });
        EXPECT_EQ(LinesOf(Buffer()), c.lines);
        EXPECT_EQ(Told(), QStringLiteral("Find/Replace Column: %1 changed").arg(c.told));
        EXPECT_EQ(View().GetFirstLine(), 0);
        EXPECT_FALSE(frame->IsBusy());
    }
}

// What a translation showed: its last message, the overwrite questions asked, and, when a
// failure brought the dialog back, the rows it still listed (-1: it did not come back).
struct Translation {
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int questions = 0;
    // Not 0, because a dialog can also come back with an empty list.
    int rowsKept = -1;
};

// Answers the boxes of one translation: an overwrite question with `replace`, a message with OK;
// a dialog that comes back after a failure is looked at and cancelled.
void AnswerTranslationBoxes(Translation& seen, bool replace)
{
    // Answers one modal and arms itself again when another is to follow. "seen" is held by
    // reference and must live until the last box is closed.
    guisupport::AnswerNextModal([&seen, replace](QWidget* modal) {
        if (auto* dialog = qobject_cast<document::CTranslateDlg*>(modal)) {
            seen.rowsKept = dialog->TableList()->count();
            dialog->reject();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // A Yes button marks the overwrite question; the other message boxes have none.
        if (box->standardButtons().testFlag(QMessageBox::Yes)) {
            ++seen.questions;
            // The default is No, so pressing Enter without reading keeps the file.
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            // After Yes the translation goes on and will show a message. After No no box follows,
            // and an answer left armed would catch the next dialog of the test.
            if (replace)
                AnswerTranslationBoxes(seen, replace);
            return;
        }
        seen.message = box->text();
        seen.icon = box->icon();
        box->accept();
        // A message with the count ends the translation. After any other message the dialog comes
        // back, so an answer for it is armed.
        if (!seen.message.startsWith("# Translations"))
            AnswerTranslationBoxes(seen, replace);
    });
}

// Fills the translation dialog: each row is added with More, the last pair is left pending in
// the fields for Do It; then the message box's text is taken. An existing output is replaced.
Translation RunTranslation(app::CMainFrame& frame,
                           const std::vector<std::pair<QString, QString>>& rows,
                           const std::pair<QString, QString>& pending, const std::string& in,
                           const std::string& out, int* listed = nullptr)
{
    Translation seen;
    // Capturing by reference is sound because the answer runs within Execute below, before this
    // function returns.
    guisupport::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<document::CTranslateDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "String Translation");
        for (const auto& [oldText, newText] : rows) {
            dialog->OldField()->setText(oldText);
            dialog->NewField()->setText(newText);
            dialog->MoreButton()->setFocus(); // as a click with the mouse leaves it
            dialog->MoreButton()->click();
            EXPECT_EQ(dialog->focusWidget(), dialog->OldField()) << "the next Old is typed";
        }
        dialog->OldField()->setText(pending.first);
        dialog->NewField()->setText(pending.second);
        dialog->InputField()->setText(QString::fromStdString(in));
        dialog->OutputField()->setText(QString::fromStdString(out));
        // Counted before Do It, so the pending pair is not included.
        if (listed != nullptr)
            *listed = dialog->TableList()->count();
        // Armed before the click, which runs the translation and its message boxes before it
        // returns.
        AnswerTranslationBoxes(seen, true);
        dialog->DoItButton()->click();
    });
    EXPECT_TRUE(frame.Router().Execute(ui::id::kTranslate));
    // The window must be free again whether the translation succeeded or failed.
    EXPECT_FALSE(frame.IsBusy());
    return seen;
}

// Shortcut for tests that look at the last message alone.
QString Translate(app::CMainFrame& frame, const std::vector<std::pair<QString, QString>>& rows,
                  const std::pair<QString, QString>& pending, const std::string& in,
                  const std::string& out, int* listed = nullptr)
{
    return RunTranslation(frame, rows, pending, in, out, listed).message;
}

TEST_F(RecordToolsTest, TranslateReportsTheCountAndRefusesTheInputAsOutput)
{
    const std::string in = m_dir.Write("in.txt", "a\r\nb\r\nab\r\n");
    const std::string out = m_dir.Join("out.txt");
    int listed = 0;
    // One "ab" and three CR LF pairs are replaced, 4 in all. A number in brackets stands for the
    // character with that decimal code, so [013][010] is CR LF, and the output has bare line
    // feeds.
    EXPECT_EQ(Translate(*frame, {{"ab", "X"}}, {"[013][010]", "[010]"}, in, out, &listed),
              "# Translations: 4");
    // One row from More; the line-end pair was still pending in the fields when this was counted.
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(ReadAll(out), "a\nb\nX\n");
    // The output exists by now, so this run passes through the overwrite question, which the
    // helper answers with Yes.
    EXPECT_EQ(RunTranslation(*frame, {}, {"a", "b"}, in, out).icon, QMessageBox::Information);

    // A filled New with an empty Old adds no row: a plain copy.
    EXPECT_EQ(Translate(*frame, {{"", "lost"}}, {"", "Y"}, in, out, &listed),
              "# Translations: 0");
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(ReadAll(out), ReadAll(in));

    // The input named as output is refused without a question, and the dialog comes back
    // with its rows.
    std::filesystem::create_hard_link(in, m_dir.Join("link.txt"));
    const Translation refused = RunTranslation(*frame, {{"x", "y"}}, {"a", "b"}, in,
                                               m_dir.Join("link.txt"));
    EXPECT_EQ(refused.message, "Cannot overwrite input file");
    EXPECT_EQ(refused.icon, QMessageBox::Warning);
    EXPECT_EQ(refused.questions, 0);
    // The pair added with More and the one pending at Do It, which had joined the list before the
    // refusal.
    EXPECT_EQ(refused.rowsKept, 2);
    // The refusal came before anything was written: through the link, a write would have changed
    // the input.
    EXPECT_EQ(ReadAll(in), "a\r\nb\r\nab\r\n");

    EXPECT_EQ(Translate(*frame, {}, {"a", "b"}, m_dir.Join("missing"), out),
              QString::fromStdString("Cannot read " + m_dir.Join("missing")
                                     + ": No such file or directory"));
}

// Naming an existing output asks first; No keeps the dialog open as it stands, rows, fields
// and the file too.
TEST_F(RecordToolsTest, TranslateAsksBeforeReplacingAnOutputFile)
{
    const std::string in = m_dir.Write("in.txt", "abc");
    const std::string out = m_dir.Write("out.txt", "keep");
    Translation seen;
    bool stayed = false;
    int rows = 0;
    guisupport::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<document::CTranslateDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->OldField()->setText("b");
        dialog->NewField()->setText("B");
        dialog->InputField()->setText(QString::fromStdString(in));
        dialog->OutputField()->setText(QString::fromStdString(out));
        AnswerTranslationBoxes(seen, false);
        dialog->DoItButton()->click();
        // Read right after the click, while the dialog is still in use; the reject below would
        // hide the difference.
        stayed = dialog->isVisible();
        rows = dialog->TableList()->count();
        EXPECT_EQ(dialog->OutputField()->text(), QString::fromStdString(out));
        dialog->reject();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kTranslate));
    EXPECT_EQ(seen.questions, 1);
    EXPECT_TRUE(stayed);
    // Do It moved the pending pair into the list before the question was asked, and No does not
    // take it back.
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(ReadAll(out), "keep");

    // The same request with Yes: the "b" in "abc" is replaced once and the old content "keep" is
    // gone.
    const Translation replaced = RunTranslation(*frame, {}, {"b", "B"}, in, out);
    EXPECT_EQ(replaced.questions, 1);
    EXPECT_EQ(replaced.message, "# Translations: 1");
    EXPECT_EQ(ReadAll(out), "aBc");
}

// The file dialogs may move the process's current directory; the window takes it over then,
// as after Change Directory.
TEST_F(RecordToolsTest, TranslateTakesOverTheCurrentDirectory)
{
    m_dir.Write("in.txt", "abc");
    const std::filesystem::path before = std::filesystem::current_path();
    // Changes the directory of the process, which stands in for what a file dialog may do. The
    // relative names below are looked up in it.
    std::filesystem::current_path(m_dir.Path());
    EXPECT_EQ(Translate(*frame, {}, {"b", "B"}, "in.txt", "out.txt"), "# Translations: 1");
    // Put back before the checks, as the directory is shared by the whole process. The window must
    // have kept the path it took over.
    std::filesystem::current_path(before);
    // The window's path ends with a slash, which the folder's own name lacks.
    EXPECT_EQ(frame->GetCurrentPath(), m_dir.Path() + "/");
    EXPECT_EQ(ReadAll(m_dir.Join("out.txt")), "aBc");
}

TEST_F(RecordToolsTest, TranslateRefusesAnOverlongString)
{
    QString refusal;
    // Starts as true, so that the false expected at the end can only come from OnMore.
    bool added = true;
    guisupport::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<document::CTranslateDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        // One character more than the 999 allowed.
        dialog->OldField()->setText(QString(1000, 'x'));
        // A second answer is armed from inside the first, for the message box that opens over the
        // dialog.
        guisupport::AnswerNextModal([&refusal](QWidget* box) {
            refusal = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
        // Called directly and not through the button, because its return value tells whether the
        // row was added.
        added = dialog->OnMore();
        // The refused text must not reach the list, not even shortened.
        EXPECT_EQ(dialog->TableList()->count(), 0);
        dialog->reject();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kTranslate));
    EXPECT_FALSE(added);
    EXPECT_EQ(refusal, "Please enter no more than 999 characters.");
}

} // namespace
