/*
 * Drives the commands of the file view, mostly by key presses, and checks them by the router's
 * enabled state and the view's line numbers, which count from 0. Each test writes its text to one
 * temporary file and opens it in the frame of the base fixture. The find keys take their text and
 * switches from the options bar, so a test sets those before it presses a key.
 */
#include "app/FrameFixture.h"
#include "app/optionsbar/OptionsBar.h"
#include "guisupport/ModalAnswer.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"
#include "viewer/FindReplace.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <string>

namespace {

class ViewCommandsTest : public FrameTest {
protected:
    void OpenLines(int count)
    {
        std::string bytes;
        for (int i = 1; i <= count; ++i)
            bytes += "line " + std::to_string(i) + "\n";
        Open(bytes);
    }

    void Open(const std::string& bytes)
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("lines.txt"));
        QFile file(path);
        // Truncate lets one test open several texts in turn under the same name.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Closed here so that buffered bytes are in the file before the frame reads it.
        file.close();
        frame->Open({QFile::encodeName(path).toStdString()});
    }

    bool Enabled(int command) { return frame->Router().QueryState(command).enabled; }
    viewer::CFileView& View() { return *frame->GetFileView(); }

    QTemporaryDir m_dir;
};

TEST_F(ViewCommandsTest, GotoSelectionIsEnabledWhileASelectionIsMarked)
{
    OpenLines(200);
    EXPECT_FALSE(Enabled(ui::id::kGotoSelection));
    View().ScrollLines(50);
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_Space);
    EXPECT_TRUE(Enabled(ui::id::kGotoSelection));
    View().ScrollLines(100);
    QTest::keyClick(&View(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(View().GetFirstLine(), 50);
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_FALSE(Enabled(ui::id::kGotoSelection));
}

TEST_F(ViewCommandsTest, FindKeysSearchForTheOptionsBarsCriteria)
{
    EXPECT_FALSE(Enabled(ui::id::kFindFirst)) << "no file open";
    EXPECT_FALSE(Enabled(ui::id::kEditReplace));
    Open("Alpha\nbeta alpha\nalphabet\ngamma alpha\n");
    EXPECT_TRUE(Enabled(ui::id::kFindFirst));
    EXPECT_TRUE(Enabled(ui::id::kFindNext));
    frame->GetOptionsBar()->Combo(ui::id::kSearchText)->setEditText("alpha");
    frame->GetOptionsBar()->CheckBox(ui::id::kCheckCase)->setChecked(true);
    frame->GetOptionsBar()->CheckBox(ui::id::kWholeWords)->setChecked(true);
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(View().GetFindReplace().GetLastFoundLine(), 1);
    EXPECT_EQ(View().GetFirstLine(), 1);
    QTest::keyClick(&View(), Qt::Key_F3);
    EXPECT_EQ(View().GetFindReplace().GetLastFoundLine(), 3);

    frame->GetOptionsBar()->CheckBox(ui::id::kCheckCase)->setChecked(false);
    // The answer has to be in place before the key press that brings up the box.
    guisupport::AnswerNextModal([this](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), frame.get()) << "owned by the main window";
        box->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(&View(), Qt::Key_F3);
    EXPECT_EQ(View().GetFindReplace().GetLastFoundLine(), 0) << "from the top, case ignored";

    frame->Router().Execute(ui::id::kCloseFile);
    EXPECT_FALSE(Enabled(ui::id::kFindNext));
}

TEST_F(ViewCommandsTest, FindReplaceIsForTextFilesOnly)
{
    Open(std::string("\x01\x02binary\n", 9));
    EXPECT_FALSE(Enabled(ui::id::kEditReplace));
    Open("text\n");
    ASSERT_TRUE(Enabled(ui::id::kEditReplace));
    QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(View().GetFindReplace().GetFindDialog(), nullptr);
    EXPECT_TRUE(View().GetFindReplace().GetFindDialog()->isVisible());
    View().GetFindReplace().GetFindDialog()->close();
}

} // namespace
