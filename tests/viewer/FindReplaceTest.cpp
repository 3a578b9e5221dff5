/*
 * Runs the find and replace commands and their dialog against a real document and view, and checks
 * the buffer's lines, the mark, the last find's position and the messages. The commands get their
 * search text and busy state from callbacks that read the fixture's members, and their status
 * texts are collected in the same fixture. Message boxes block the command that opens them, so
 * their answers are set up before the command runs. Find state carries over from one command to
 * the next, and many tests depend on that order.
 */
#include "guisupport/ModalAnswer.h"
#include "document/LreclDlg.h"
#include "viewer/FindReplace.h"
#include "viewer/RecordCommands.h"
#include "viewer/ViewFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using viewer::LineIndex;

// Answers the next message boxes in turn, recording each one's caption and text.
class Questions {
public:
    // Arms the first answer at once, so the object must exist before the command that asks. The
    // handler keeps a pointer to this object, which must therefore outlive the boxes it answers.
    // An empty list arms nothing.
    explicit Questions(std::vector<QMessageBox::StandardButton> answers)
        : m_answers(std::move(answers))
    {
        AnswerNext();
    }

    const std::vector<QString>& Captions() const { return m_captions; }
    const std::vector<QString>& Texts() const { return m_texts; }

private:
    // Handles one box and arms itself again for the next, until the answers are used up.
    void AnswerNext()
    {
        if (m_answered == m_answers.size())
            return;
        guisupport::AnswerNextModal([this](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            m_captions.push_back(box->windowTitle());
            m_texts.push_back(box->text());
            // The answer must be one of the buttons the box has, because button() gives null for
            // any other.
            QAbstractButton* button = box->button(m_answers[m_answered++]);
            // The next answer is armed before the click, since the click lets the command run on
            // and it may open its next box.
            AnswerNext();
            button->click();
        });
    }

    std::vector<QMessageBox::StandardButton> m_answers;
    std::size_t m_answered = 0;
    std::vector<QString> m_captions;
    std::vector<QString> m_texts;
};

// Supplies the view with a host made of lambdas over the members below, so a test controls the
// commands by setting a member and reads what they reported from another.
class FindReplaceTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The lambdas read the members when they are called, so a test can change the busy flag or
        // the criteria between two commands without setting the host again.
        m_view.SetViewHost({[this] { return m_busy; }, [this] { return m_criteria; }, nullptr, {},
            [this](const QString& text) { m_told.push_back(text); }});
    }

    std::string Line(LineIndex index) const
    {
        // Returns a copy, so the text stays valid after later edits. The index must be that of an
        // existing line, as the result is dereferenced unchecked.
        return std::string(*m_doc.GetTextBuf()->GetLinePos(index));
    }

    // A file of `count` lines, those in `with` holding "needle".
    void OpenNeedles(int count, std::initializer_list<int> with)
    {
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            const bool has = std::find(with.begin(), with.end(), i) != with.end();
            bytes += "row " + std::to_string(i) + (has ? " the needle here\n" : " nothing\n");
        }
        Open(bytes);
    }

    // Opens the dialog through the command and then overwrites both fields, since the command
    // fills in the current search text. The fields are told apart by order: the first is the
    // search text, the second the replacement.
    viewer::FindReplaceDialog* OpenDialog(const QString& find, const QString& replacement)
    {
        m_find.OnEditFindReplace();
        viewer::FindReplaceDialog* dialog = m_find.GetFindDialog();
        EXPECT_NE(dialog, nullptr);
        dialog->findChildren<QLineEdit*>().at(0)->setText(find);
        dialog->findChildren<QLineEdit*>().at(1)->setText(replacement);
        return dialog;
    }

    bool m_busy = false;
    // The flags after the text are match case, whole words and, where given, regular expression.
    viewer::FindCriteria m_criteria{"needle", false, false};
    std::vector<QString> m_told; // what the status bar was told
    viewer::FindReplace& m_find = m_view.GetFindReplace();
};

TEST_F(FindReplaceTest, FindFirstScrollsTheLineToTheTopAndMarksTheText)
{
    OpenNeedles(200, {150});
    m_criteria.text = "NEEDLE";
    m_find.OnFindFirst();
    EXPECT_EQ(m_view.GetFirstLine(), 150);
    EXPECT_EQ(m_find.GetLastFoundLine(), 150);
    // "row 150 the " is 12 characters long, so the match starts at column 12.
    EXPECT_EQ(m_find.GetLastFoundColumn(), 12u);
    ASSERT_NE(m_view.GetMarkedText(), nullptr);
    // The mark keeps the text as it was asked for, though the line has it in small letters.
    EXPECT_EQ(*m_view.GetMarkedText(), "NEEDLE");
    EXPECT_EQ(m_view.GetMarkLine(), 150);
    EXPECT_EQ(m_view.GetMarkStart(), m_view.TextWidth(Line(150), 12));
}

// A find in a freshly opened file starts at its first line, Find Next as Find First.
TEST_F(FindReplaceTest, FindNextRightAfterOpeningStartsOnTheFirstLine)
{
    OpenNeedles(10, {0, 5});
    EXPECT_TRUE(m_find.FindNext("needle", false, false, true));
    EXPECT_EQ(m_find.GetLastFoundLine(), 0);
    EXPECT_TRUE(m_find.FindNext("needle", false, false, true));
    EXPECT_EQ(m_find.GetLastFoundLine(), 5);
}

TEST_F(FindReplaceTest, FindNextAtTheEndAsksAndYesFindsFromTheTop)
{
    OpenNeedles(50, {3, 40});
    m_find.OnFindFirst();
    m_find.OnFindNext();
    ASSERT_EQ(m_find.GetLastFoundLine(), 40);
    {
        Questions questions({QMessageBox::Yes});
        m_find.OnFindNext();
        ASSERT_EQ(questions.Captions().size(), 1u);
        EXPECT_EQ(questions.Captions()[0], "End of File Reached");
        EXPECT_EQ(questions.Texts()[0], "Search from Top of File?");
    }
    EXPECT_EQ(m_find.GetLastFoundLine(), 3);
    EXPECT_EQ(m_view.GetFirstLine(), 3);

    // Moves from 3 to 40 again, so that the question comes up a second time and can be answered
    // with No.
    m_find.OnFindNext();
    {
        Questions questions({QMessageBox::No});
        m_find.OnFindNext();
        EXPECT_EQ(questions.Texts().size(), 1u);
    }
    EXPECT_EQ(m_find.GetLastFoundLine(), 49) << "a find without a match stops on the last line";
    // After No the two positions differ: the find's own position runs on to the last line, while
    // the view stays at the last match.
    EXPECT_EQ(m_view.GetFirstLine(), 40);
}

TEST_F(FindReplaceTest, NothingHappensWhileBusyOrWithoutText)
{
    OpenNeedles(20, {10});
    m_busy = true;
    m_find.OnFindFirst();
    EXPECT_EQ(m_view.GetFirstLine(), 0);
    m_busy = false;
    m_criteria.text.clear();
    m_find.OnFindFirst();
    m_find.OnFindNext(); // no question either
    EXPECT_EQ(m_view.GetFirstLine(), 0);
    EXPECT_EQ(m_view.GetMarkedText(), nullptr);
}

TEST_F(FindReplaceTest, WhatIsMarked)
{
    Open("x\nalpha beta gamma\nbeta alpha\nfood foo\n");
    struct Case {
        const char* name;
        const char* text;
        bool wholeWords;
        LineIndex line;
        const char* marked; // null: no mark
    } cases[] = {
        {"a single character is found but not marked", "g", false, 1, nullptr},
        {"the distance form marks its first text", "beta[3]alpha", false, 2, "beta"},
        {"a whole word marks the first occurrence in the line", "foo", true, 3, "foo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_find.FindFirst(c.text, true, c.wholeWords));
        EXPECT_EQ(m_find.GetLastFoundLine(), c.line);
        if (c.marked) {
            ASSERT_NE(m_view.GetMarkedText(), nullptr);
            EXPECT_EQ(*m_view.GetMarkedText(), c.marked);
            // For "food foo" this is the start of "food": the mark goes to the first occurrence of
            // the text, even though the whole word that matched stands at column 5.
            EXPECT_EQ(m_view.GetMarkStart(), 0);
        } else {
            EXPECT_EQ(m_view.GetMarkedText(), nullptr);
        }
    }
}

TEST_F(FindReplaceTest, DialogHasThePlatformsLabelsAndButtons)
{
    OpenNeedles(5, {2});
    EXPECT_TRUE(m_find.CanFindReplace());
    viewer::FindReplaceDialog* dialog = OpenDialog(QString(), QString());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Replace");
    QStringList labels;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        labels << label->text();
    // The order is part of the check: other tests here pick the dialog's fields and check boxes by
    // their position.
    EXPECT_EQ(labels, (QStringList{"Fi&nd what:", "Re&place with:"}));
    QStringList boxes;
    for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
        boxes << box->text();
    EXPECT_EQ(boxes, (QStringList{"Match &whole word only", "Match &case", "Regular e&xpression"}));
    QStringList buttons;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
        buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{"&Find Next", "&Replace", "Replace &All", "Cancel"}));
    // The find field is empty at this point, and Find Next is enabled only once it holds text.
    EXPECT_FALSE(dialog->Button(viewer::FindReplaceDialog::Request::FindNext)->isEnabled());
    dialog->findChildren<QLineEdit*>().at(0)->setText("needle");
    EXPECT_TRUE(dialog->Button(viewer::FindReplaceDialog::Request::FindNext)->isEnabled());

    dialog->Button(viewer::FindReplaceDialog::Request::FindNext)->click();
    EXPECT_EQ(m_find.GetLastFoundLine(), 2);
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The dialog need not be gone when the key click returns, so the test waits for the pointer to
    // become null.
    ASSERT_TRUE(guisupport::WaitFor([this] { return m_find.GetFindDialog() == nullptr; }));
}

TEST_F(FindReplaceTest, ReplaceWorksOnTheLastFoundLineOrTheNextThatHoldsTheText)
{
    OpenNeedles(10, {2, 5, 7});
    viewer::FindReplaceDialog* dialog = OpenDialog("needle", "pin");
    dialog->Button(viewer::FindReplaceDialog::Request::FindNext)->click();
    ASSERT_EQ(m_find.GetLastFoundLine(), 2);
    dialog->Button(viewer::FindReplaceDialog::Request::Replace)->click();
    EXPECT_EQ(Line(2), "row 2 the pin here");
    EXPECT_EQ(m_find.GetLastFoundLine(), 5) << "moved on to the next match";
    EXPECT_EQ(m_view.GetVisibleLines().front(), "row 5 the needle here");

    // Line 5 loses its text by other means: Replace goes on to line 7.
    m_doc.GetTextBuf()->ReplaceLine(5, "row 5 nothing");
    // The last found line is still 5, but it no longer holds the text, so Replace has to search on
    // before it changes anything.
    dialog->Button(viewer::FindReplaceDialog::Request::Replace)->click();
    EXPECT_EQ(Line(7), "row 7 the pin here");
}

// Replace puts the replacement where the match is: a whole word, not the part of a longer word
// where the text first occurs; a distance form from its first text to the end of its second; an
// escaped bracket as the one character it stands for.
TEST_F(FindReplaceTest, ReplaceTakesExactlyWhatMatched)
{
    // In "food foo [b" the distance form runs from "od" at column 2, over the two characters
    // between, to the end of "oo" at column 7. Those six characters become X, which leaves "foX
    // [b".
    const struct {
        const char* name;
        QString find;
        bool wholeWords;
        std::string result;
    } cases[] = {
        {"whole_word", "foo", true, "food X [b"},
        {"distance", "od[2]oo", false, "foX [b"},
        {"escaped_bracket", "\\[b", false, "food foo X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("head\nfood foo [b\n");
        viewer::FindReplaceDialog* dialog = OpenDialog(c.find, "X");
        auto* wholeWord = dialog->findChildren<QCheckBox*>().at(0);
        ASSERT_EQ(wholeWord->text(), "Match &whole word only");
        wholeWord->setChecked(c.wholeWords);
        // No find comes first: Replace has to locate the match itself, on the second line of a
        // file just opened.
        dialog->Button(viewer::FindReplaceDialog::Request::Replace)->click();
        EXPECT_EQ(Line(1), c.result);
        dialog->close();
    }
}

TEST_F(FindReplaceTest, ARegularExpressionFindsMarksAndReplacesWithGroups)
{
    Open("head\nkey=value\nsize=10 rest\n");
    m_criteria = {"(\\w+)=(\\d+)", true, false, true};
    m_find.OnFindFirst();
    EXPECT_EQ(m_find.GetLastFoundLine(), 2);
    EXPECT_EQ(m_find.GetLastFoundColumn(), 0u);
    // $2 is the second group, ${k} the named one and $$ a single dollar sign: "key=value" turns
    // into "value:key$".
    viewer::FindReplaceDialog* dialog = OpenDialog("(?<k>\\w+)=(\\w+)", "$2:${k}$$");
    // The third check box switches on regular expressions; without it the pattern would be
    // searched for as plain text.
    dialog->findChildren<QCheckBox*>().at(2)->setChecked(true);
    ASSERT_EQ(dialog->findChildren<QCheckBox*>().at(2)->text(), "Regular e&xpression");
    Questions none({});
    dialog->Button(viewer::FindReplaceDialog::Request::ReplaceAll)->click();
    EXPECT_EQ(Line(1), "value:key$");
    EXPECT_EQ(Line(2), "10:size$ rest");
    dialog->close();
}

TEST_F(FindReplaceTest, ARegularExpressionThatGivesUpIsSaidNotTakenForNoMatch)
{
    Open("head\n" + std::string(40, 'a') + "\n");
    // Each "a" can match either branch, and the letter wanted at the end never comes, so the ways
    // to try double with every character: about 2 to the power of 40 from the first one alone. The
    // search stops at its limit, and that must not be reported as "not found".
    m_criteria = {"(a|a)+[bc]", true, false, true};
    Questions told({QMessageBox::Ok});
    m_find.OnFindFirst();
    ASSERT_EQ(told.Texts().size(), 1u);
    EXPECT_TRUE(told.Texts()[0].contains("match limit"));
}

TEST_F(FindReplaceTest, ARegularExpressionThatDoesNotCompileIsSaid)
{
    Open("head\nbody\n");
    viewer::FindReplaceDialog* dialog = OpenDialog("b(", "x");
    dialog->findChildren<QCheckBox*>().at(2)->setChecked(true);
    Questions told({QMessageBox::Ok});
    dialog->Button(viewer::FindReplaceDialog::Request::Replace)->click();
    ASSERT_EQ(told.Texts().size(), 1u);
    // Offset 2 is the end of "b(", where the closing parenthesis is missed. The line checked below
    // stays as it was, since nothing was searched.
    EXPECT_TRUE(told.Texts()[0].contains("missing closing parenthesis at offset 2"));
    EXPECT_EQ(Line(1), "body");
    dialog->close();
}

// Replace All replaces every match in the file once, the line of the last find too, and never
// looks inside a replacement it made: no question, no second pass. It says how many.
TEST_F(FindReplaceTest, ReplaceAllReplacesEveryMatchOnceAndSaysHowMany)
{
    // In the third case "xabab" becomes "xaabaab": each replacement holds "ab" again, so a pass
    // that looked inside its own output would not end. The counts are of matches, not lines: "foo
    // and foo" gives two of the three.
    const struct {
        const char* name;
        std::string file;
        QString find;
        bool matchCase;
        QString replacement;
        std::vector<std::string> lines;
        QString told;
    } cases[] = {
        {"from the top, the last find's line too", "head\nfoo and foo\nplain\nfoo\n", "foo",
         true, "bar", {"head", "bar and bar", "plain", "bar"}, "3 replacements of \"foo\" made"},
        {"a replacement that matches again, case ignored", "lazy\nLazy dog lazy\n", "lazy", false,
         "LAZY", {"LAZY", "LAZY dog LAZY"}, "3 replacements of \"lazy\" made"},
        {"a replacement holding the text", "ab\nxabab\n", "ab", true, "aab",
         {"aab", "xaabaab"}, "3 replacements of \"ab\" made"},
        {"one", "x\nfoo\n", "foo", true, "y", {"x", "y"}, "1 replacement of \"foo\" made"},
        {"none", "x\ny\n", "zzz", true, "y", {"x", "y"}, "\"zzz\" not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.file);
        viewer::FindReplaceDialog* dialog = OpenDialog(c.find, c.replacement);
        dialog->SetRules(c.matchCase, false);
        // Puts the last find on the first match, so that Replace All is shown to include that line
        // and not to start after it.
        dialog->Button(viewer::FindReplaceDialog::Request::FindNext)->click();
        // Drops what Find Next reported, so the last message can only come from Replace All.
        m_told.clear();
        // Made after Find Next, so it counts only the boxes that Replace All opens, of which there
        // must be none.
        const guisupport::ModalsClosed questions;
        dialog->Button(viewer::FindReplaceDialog::Request::ReplaceAll)->click();
        EXPECT_EQ(questions.Count(), 0);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(Line(static_cast<LineIndex>(i)), c.lines[i]) << i;
        ASSERT_FALSE(m_told.empty());
        EXPECT_EQ(m_told.back(), c.told);
        dialog->close();
    }
}

// A find that finds nothing says so in the status bar, the commands and the dialog alike; the
// next find that finds takes it back.
TEST_F(FindReplaceTest, NotFoundIsSaid)
{
    OpenNeedles(5, {2});
    m_criteria.text = "zzz";
    m_find.OnFindFirst();
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_EQ(m_told.back(), "\"zzz\" not found");
    {
        // The failed find left its position on the last line, so Find Next asks whether to start
        // from the top. No ends it with the same message.
        Questions no({QMessageBox::No});
        m_find.OnFindNext();
    }
    EXPECT_EQ(m_told.back(), "\"zzz\" not found");
    m_criteria.text = "needle";
    m_find.OnFindFirst();
    // An empty text is sent when a find succeeds, which clears the message from the status bar.
    EXPECT_EQ(m_told.back(), QString());
    viewer::FindReplaceDialog* dialog = OpenDialog("nowhere", "");
    dialog->Button(viewer::FindReplaceDialog::Request::FindNext)->click();
    EXPECT_EQ(m_told.back(), "\"nowhere\" not found");
    dialog->close();
}

// Ctrl+F opens the dialog with the current search text and its boxes.
TEST_F(FindReplaceTest, TheDialogOpensWithTheCurrentSearchTextAndBoxes)
{
    OpenNeedles(5, {2});
    m_criteria = {"needle", true, true, false};
    // Calls the command directly, because OpenDialog would overwrite the search text that is
    // checked here.
    m_find.OnEditFindReplace();
    viewer::FindReplaceDialog* dialog = m_find.GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetFindString(), "needle");
    EXPECT_TRUE(dialog->MatchCase());
    EXPECT_TRUE(dialog->MatchWholeWord());
    EXPECT_FALSE(dialog->RegularExpression());
    dialog->close();
}

// The buffer tells the document of every edit, so a view that did not make it shows the new
// lines too; Replace All's pass is one notice.
TEST_F(FindReplaceTest, AnotherViewShowsWhatReplaceAndSetRecordLengthChanged)
{
    using Request = viewer::FindReplaceDialog::Request;
    // A second view on the same document. The commands run through the fixture's view, so this one
    // learns of the changes only from the document.
    viewer::CFileView other;
    other.SetDocument(&m_doc);
    other.resize(400, 300);
    other.show();
    const struct {
        const char* name;
        std::function<void()> command;
        std::vector<std::string> shown; // the other view's lines afterwards
    } cases[] = {
        {"replace next",
            [this] { OpenDialog("needle", "pin")->Button(Request::Replace)->click(); },
            {"row 0 the pin here", "row 1 the needle here", "row 2 nothing"}},
        {"replace all",
            [this] { OpenDialog("needle", "pin")->Button(Request::ReplaceAll)->click(); },
            {"row 0 the pin here", "row 1 the pin here", "row 2 nothing"}},
        {"set record length", [this] {
             // The answer is set up first, since the command blocks in its dialog until that is
             // accepted.
             guisupport::AnswerNextModal([](QWidget* modal) {
                 auto* dialog = qobject_cast<document::CLreclDlg*>(modal);
                 ASSERT_NE(dialog, nullptr);
                 // Five characters keep "row 0" of "row 0 the needle here", so all three lines are
                 // cut to their first word and number.
                 dialog->LengthField()->setText(QStringLiteral("5"));
                 dialog->accept();
             });
             m_view.GetRecordCommands().OnSetRecordLength();
         }, {"row 0", "row 1", "row 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenNeedles(3, {0, 1});
        // The spy is made after the file is opened, so it counts only notices caused by the
        // command. Replace All changes two lines and still has to give just one.
        QSignalSpy notices(&m_doc, &document::CDoc::linesChanged);
        c.command();
        EXPECT_EQ(notices.count(), 1);
        // The visible lines are copied into strings so that they can be compared with the table as
        // a whole.
        EXPECT_EQ(std::vector<std::string>(other.GetVisibleLines().begin(),
                      other.GetVisibleLines().end()), c.shown);
        EXPECT_FALSE(other.grab().isNull());
    }
}

} // namespace
