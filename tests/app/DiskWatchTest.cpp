// The shown file changing on disk: lines added show without a reload, Follow keeps the end in
// sight, a file truncated, deleted or replaced is told in the status bar, and edits are kept.
#include "FrameFixture.h"

#include "app/status/StsMtr.h"
#include "document/Doc.h"
#include "guisupport/ModalAnswer.h"
#include "support/TempDir.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Lines(int from, int to)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

class DiskWatchTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        path = dir.Write("app.log", Lines(1, 300));
        ASSERT_TRUE(frame->Open({path}));
        view = frame->GetFileView();
    }

    void Append(const std::string& text) const
    {
        std::ofstream(path, std::ios::binary | std::ios::app) << text;
    }
    bool WaitForLines(text::LineIndex count) const
    {
        return guisupport::WaitFor([&] { return view->GetLineCount() == count; });
    }
    QString Told() const { return frame->GetStatusBar()->GetIdleText(); }

    testsupport::TempDir dir;
    std::string path;
    viewer::CFileView* view = nullptr;
};

TEST_F(DiskWatchTest, AddedLinesShowWhereTheViewStandsWithItsSelectionAndMark)
{
    view->ScrollLines(10);
    view->OnKeyDown(Qt::Key_Space, false); // selects the top line
    ASSERT_TRUE(view->MarkText("line 12", "12", 11, true));
    const viewer::LineSelection selection = view->GetSelection();
    const QString toldBefore = Told();
    Append(Lines(301, 350));
    ASSERT_TRUE(WaitForLines(350));
    EXPECT_EQ(view->GetFirstLine(), 10);
    EXPECT_EQ(view->GetSelection(), selection);
    EXPECT_EQ(view->GetMarkLine(), 11);
    EXPECT_EQ(*frame->GetActiveDocument()->GetTextBuf()->GetLinePos(349), "line 350");
    EXPECT_FALSE(frame->GetActiveDocument()->IsModified());
    EXPECT_EQ(Told(), toldBefore); // nothing to tell
}

TEST_F(DiskWatchTest, FollowKeepsTheEndInSightUntilItIsTurnedOff)
{
    EXPECT_FALSE(frame->Router().QueryState(ui::id::kFollow).checked);
    view->OnKeyDown(Qt::Key_End, false);
    EXPECT_TRUE(frame->Router().QueryState(ui::id::kFollow).checked);
    Append(Lines(301, 500));
    ASSERT_TRUE(WaitForLines(500));
    EXPECT_EQ(view->GetFirstLine() + view->GetRows(), 500); // the last line on the bottom row

    ASSERT_TRUE(frame->Router().Execute(ui::id::kFollow));
    EXPECT_FALSE(view->IsFollowing());
    const text::LineIndex first = view->GetFirstLine();
    Append(Lines(501, 600));
    ASSERT_TRUE(WaitForLines(600));
    EXPECT_EQ(view->GetFirstLine(), first);

    view->ScrollLines(-5); // a scroll away from the end leaves it off, one to the end turns it on
    EXPECT_FALSE(view->IsFollowing());
    ASSERT_TRUE(frame->Router().Execute(ui::id::kFollow));
    EXPECT_EQ(view->GetFirstLine() + view->GetRows(), 600);
}

TEST_F(DiskWatchTest, ATruncatedFileIsLoadedAgainFromTheSameTopLine)
{
    view->ScrollLines(100);
    dir.Write("app.log", Lines(1, 150));
    ASSERT_TRUE(WaitForLines(150));
    EXPECT_EQ(view->GetFirstLine(), 100);
    EXPECT_EQ(Told(), "app.log was truncated on disk and was loaded again");
}

// Rotation: the file moves aside (its lines stay, "deleted on disk"), and the new file under the
// name is loaded and followed.
TEST_F(DiskWatchTest, ARotatedLogIsFollowedByItsName)
{
    std::filesystem::rename(path, path + ".1");
    ASSERT_TRUE(guisupport::WaitFor([&] { return Told() == "app.log: deleted on disk"; }));
    EXPECT_EQ(view->GetLineCount(), 300);
    dir.Write("app.log", Lines(1, 3));
    ASSERT_TRUE(WaitForLines(3));
    EXPECT_EQ(Told(), "app.log was replaced on disk by a new file, which was loaded");
    Append(Lines(4, 5));
    EXPECT_TRUE(WaitForLines(5));
}

TEST_F(DiskWatchTest, AFileReplacedByOneThatCannotBeReadKeepsItsLines)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string other = dir.Write("other", "secret\n");
    ::chmod(other.c_str(), 0);
    std::filesystem::rename(other, path);
    ASSERT_TRUE(guisupport::WaitFor([&] { return Told().contains("cannot be read"); }));
    EXPECT_EQ(view->GetLineCount(), 300);
}

TEST_F(DiskWatchTest, EditsAreKeptAndTheFileIsTakenOnceTheyAreUndone)
{
    text::CTextBuf* buffer = frame->GetActiveDocument()->GetTextBuf();
    ASSERT_TRUE(buffer->ReplaceLine(0, "edited"));
    Append(Lines(301, 310));
    ASSERT_TRUE(guisupport::WaitFor([&] { return Told().contains("your changes are kept"); }));
    EXPECT_EQ(view->GetLineCount(), 300);
    EXPECT_EQ(*buffer->GetLinePos(0), "edited");
    ASSERT_TRUE(buffer->Undo());
    EXPECT_TRUE(WaitForLines(310));
}

} // namespace
