// The main window with and without an open file: the caption, the file-position cell, the
// commands whose rules follow the open file.
#include "FrameFixture.h"

#include "app/optionsbar/OptionsBar.h"
#include "app/status/StsMtr.h"
#include "platform/Hooks.h"
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/ListWnd.h"
#include "results/SearchPane.h"
#include "document/Doc.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Fixture for the tests below: the main window from FrameTest plus a temporary folder holding a
// 250-line text file, whose path the tests pass to the window.
class OpenFileTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Without a usable folder the path below would mean nothing, so the set-up stops here.
        ASSERT_TRUE(root.isValid());
        path = root.filePath(QStringLiteral("file with spaces.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 250; ++i)
            file.write(QByteArray("line ") + QByteArray::number(i) + "\n");
    }

    // The window takes file names as the bytes the file system uses, so a QString path is encoded
    // before it is handed to Open or compared with GetLastFile.
    std::string Bytes(const QString& name) const { return QFile::encodeName(name).toStdString(); }

    QTemporaryDir root;
    QString path;
};

TEST_F(OpenFileTest, NoFileOpen)
{
    EXPECT_EQ(frame->GetPositionText(), QString());
    EXPECT_EQ(frame->GetActiveDocument()->GetTextBuf(), nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("View - Trawlix"));
    const int disabled[] = {ui::id::kPrintSearchList, ui::id::kNextSearch,
        ui::id::kPriorSearch, ui::id::kSearchPaths, ui::id::kSearchDir, ui::id::kFileNew,
        ui::id::kEditUndo};
    // The command id is streamed into the failure text, since a loop would not tell which command
    // failed.
    for (int command : disabled)
        EXPECT_FALSE(frame->Router().QueryState(command).enabled) << command;
    const int enabled[] = {ui::id::kThreadedSearch, ui::id::kThreadedSearchDirList,
        ui::id::kLineNumbers, ui::id::kOptionsBar, ui::id::kSetFont, ui::id::kViewToolbar,
        ui::id::kViewStatusBar, ui::id::kNextPane, ui::id::kPrevPane};
    for (int command : enabled)
        EXPECT_TRUE(frame->Router().QueryState(command).enabled) << command;
}

// The "Longest line" setting reaches the load: a 5 MB line is refused at the default 3681
// with a notice that names the line and the setting, and taken whole once the setting says 0.
TEST_F(OpenFileTest, LongestLineSettingDecidesWhetherALongLineLoads)
{
    const QString longPath = root.filePath(QStringLiteral("minified.js"));
    QFile file(longPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("first\n") + QByteArray(5 << 20, 'x'));
    file.close();

    std::vector<std::string> notices;
    // The hook holds a reference to the local vector, so it is taken off again before this test
    // returns.
    platform::SetNoticeHook([&notices](std::string_view text) { notices.emplace_back(text); });
    frame->Open({Bytes(longPath)});
    EXPECT_EQ(notices, std::vector<std::string>{
        "Line 2 of minified.js is longer than 3681 bytes, the \"Longest line\" setting; only the "
        "lines before it are shown.\nThe setting is on the Display page of File > Configure (0 "
        "takes lines of any length)."});
    // "first" stays loaded; the refused line and what follows it do not count.
    EXPECT_EQ(frame->GetActiveDocument()->GetTextBuf()->GetLineCount(), 1);

    app::SettingsRecord record;
    record.settings.SetInt("LongestLine", 0);
    ASSERT_TRUE(app::SettingsStore().Write(record));
    // The setting is stored before a new window is built, so the second load goes through a window
    // created with LongestLine at 0. The new window is constructed before the assignment destroys
    // the old one.
    frame = std::make_unique<app::CMainFrame>();
    ASSERT_TRUE(frame->Create());
    frame->Open({Bytes(longPath)});
    platform::SetNoticeHook({});
    // The list still holds the notice from the first load, so a size of 1 means that the second
    // load added none.
    EXPECT_EQ(notices.size(), 1u) << "no notice the second time";
    const text::CTextBuf* buffer = frame->GetActiveDocument()->GetTextBuf();
    ASSERT_EQ(buffer->GetLineCount(), 2);
    // Lines are counted from 0 here, so index 1 is the long line; its full size shows that it was
    // not cut.
    EXPECT_EQ(buffer->GetLinePos(1)->size(), std::size_t{5 << 20});
    EXPECT_EQ(buffer->GetLoadEnd(), text::CTextBuf::LoadEnd::Complete);
}

TEST_F(OpenFileTest, OpenFileShowsItsPositionAndTitle)
{
    frame->Open({Bytes(path)});
    EXPECT_EQ(frame->GetLastFile(), Bytes(path));
    EXPECT_EQ(frame->windowTitle(), path + QStringLiteral(" - Trawlix"));
    // The position texts of the frame and of the status bar are compared after an idle update.
    frame->UpdateIdleState();
    EXPECT_EQ(frame->GetPositionText(), path + QStringLiteral("[1/250]"));
    EXPECT_EQ(frame->GetStatusBar()->GetPositionText(), path + QStringLiteral("[1/250]"));
    // The argument is a line index from 0 while the text counts from 1: index 9 is shown as 10. No
    // idle update comes between this call and the check.
    frame->GetFileView()->ReloadAfterEdit(9);
    EXPECT_EQ(frame->GetPositionText(), path + QStringLiteral("[10/250]"));
}

TEST_F(OpenFileTest, PercentSignsInTheNameAreShownAsTheyStand)
{
    // The name holds %1, %2 and %3, the place markers of QString::arg. If the name were put in
    // before the line numbers, a later arg would fill the markers inside it.
    const QString named = root.filePath(QStringLiteral("name%1 %2%3.txt"));
    QFile file(named);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a\nb\nc\n");
    file.close();
    frame->Open({Bytes(named)});
    EXPECT_EQ(frame->GetPositionText(), named + QStringLiteral("[1/3]"));
}

TEST_F(OpenFileTest, AfterCloseTheCaptionAndThePositionAreThoseOfNoFile)
{
    frame->Open({Bytes(path)});
    // Closing goes through the command router, as from the menu, and must report success before
    // the caption is looked at.
    ASSERT_TRUE(frame->Router().Execute(ui::id::kCloseFile));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("View - Trawlix"));
    frame->UpdateIdleState();
    EXPECT_EQ(frame->GetPositionText(), QString());
    EXPECT_EQ(frame->GetStatusBar()->GetPositionText(), QString());
}

TEST_F(OpenFileTest, LineNumbersReachTheView)
{
    frame->Open({Bytes(path)});
    // Line numbers are on at the start, so the first command turns them off and the second turns
    // them on again.
    EXPECT_TRUE(frame->GetFileView()->GetLineNumbers());
    frame->Router().Execute(ui::id::kLineNumbers);
    EXPECT_FALSE(frame->GetFileView()->GetLineNumbers());
    // With the numbers gone the text begins at the left edge, so no room for them is left over.
    EXPECT_EQ(frame->GetFileView()->GetTextOrigin(), 0);
    frame->Router().Execute(ui::id::kLineNumbers);
    EXPECT_TRUE(frame->GetFileView()->GetLineNumbers());
}

TEST_F(OpenFileTest, PrintSearchListFollowsTheSearchPane)
{
    EXPECT_FALSE(frame->Router().QueryState(ui::id::kPrintSearchList).enabled);
    // One found file is enough to enable the command, which was disabled with the pane empty.
    frame->GetSearchPane()->ShowFoundFiles({Bytes(path)});
    EXPECT_TRUE(frame->Router().QueryState(ui::id::kPrintSearchList).enabled);
    EXPECT_TRUE(frame->Router().Execute(ui::id::kPrintSearchList));
    // The printed list is opened as a file of its own, and its name has no folder.
    EXPECT_EQ(frame->GetLastFile(), "SrchList");
}

TEST_F(OpenFileTest, WordPickedInTheViewBecomesTheSearchText)
{
    frame->Open({Bytes(path)});
    viewer::CFileView* view = frame->GetFileView();
    ASSERT_TRUE(view->MarkText("line 3", "line", 2, true));
    // The signal is emitted by hand in place of a mouse action, so the test covers the path from
    // the view's signal to the options bar, not the picking.
    emit view->wordPicked();
    QComboBox* searchText = frame->GetOptionsBar()->Combo(ui::id::kSearchText);
    EXPECT_EQ(searchText->currentText(), QStringLiteral("line"));
    // The word must also head the drop-down list, not just stand in the edit field.
    EXPECT_EQ(searchText->itemText(0), QStringLiteral("line"));
}

} // namespace
