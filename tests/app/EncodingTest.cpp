#include "FrameFixture.h"

#include "app/MainFrame.h"
#include "app/optionsbar/OptionsBar.h"
#include "app/status/StsMtr.h"
#include "document/Doc.h"
#include "platform/CodePage.h"
#include "results/SearchPane.h"
#include "support/EncodedFixtures.h"
#include "support/TempDir.h"
#include "text/TextBuf.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"
#include "viewer/FindReplace.h"

#include <QComboBox>
#include <QMenu>

#include <gtest/gtest.h>


namespace {

class EncodingTest : public FrameTest {
protected:
    void SetUp() override
    {
        platform::SelectCodePage(platform::CodePage::Utf8);
        FrameTest::SetUp();
    }

    const text::CTextBuf& Buffer() const { return *frame->GetActiveDocument()->GetTextBuf(); }
    QString EncodingCell() const { return frame->GetStatusBar()->GetEncodingText(); }

    std::string Text() const
    {
        std::string text;
        for (text::LineIndex index = 0; index < Buffer().GetLineCount(); ++index)
            text.append(*Buffer().GetLinePos(index)).append("\n");
        return text;
    }

    // The files the window's search for the text finds below the folder.
    std::vector<std::string> Found(const std::string& text, const std::string& folder)
    {
        app::OptionsBar* bar = frame->GetOptionsBar();
        bar->Combo(ui::id::kSearchText)->setEditText(QString::fromStdString(text));
        bar->Combo(ui::id::kPaths)->setEditText(QString::fromStdString(folder));
        bar->Combo(ui::id::kFileSpecs)->setEditText(QStringLiteral("*.txt"));
        EXPECT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
        EXPECT_TRUE(guisupport::WaitFor([this] { return frame->Session().Running() == 0; }, 20000));
        return frame->GetSearchPane()->GetFiles();
    }

    testsupport::TempDir m_dir;
};

// Each file of the encoding table: its encoding in the status bar, its text in the view, a
// non-ASCII text found with case ignored by the view's find and by a search, and Save As of
// every line writing the file's own bytes.
TEST_F(EncodingTest, EachEncodingIsDetectedShownSearchedAndSavedBack)
{
    for (const auto& fixture : testsupport::EncodedFixtures()) {
        SCOPED_TRACE(fixture.label);
        const std::string path = m_dir.Write(fixture.label + "/f.txt", fixture.bytes);
        ASSERT_TRUE(frame->Open({path}));
        EXPECT_EQ(EncodingCell().toStdString(), fixture.detected + (fixture.mark ? " BOM" : ""));
        EXPECT_EQ(Text(), fixture.text);
        EXPECT_TRUE(frame->GetFileView()->GetFindReplace().FindFirst(fixture.search, false, false));
        const std::string saved = m_dir.Join(fixture.label + ".saved");
        ASSERT_TRUE(frame->GetFileView()->SaveLines(saved, nullptr, Buffer().GetFileLineEnds(),
                                                    viewer::CFileView::SavedLines::All));
        EXPECT_EQ(testsupport::FileBytes(saved), fixture.bytes);
        EXPECT_EQ(Found(fixture.search, m_dir.Join(fixture.label)), std::vector<std::string>{path});
    }
}

// View > Encoding reads the file again in the encoding chosen, which the file keeps when it
// comes back from the file history; Detect goes back to the detected one.
TEST_F(EncodingTest, AnEncodingChosenFromTheMenuStaysWithTheFile)
{
    const std::string koi8 =
        m_dir.Write("koi8.txt", testsupport::Iconv(testsupport::kCyrillicText, "KOI8-R"));
    const std::string other = m_dir.Write("other.txt", "plain\n");
    ASSERT_TRUE(frame->Open({koi8}, session::OpenFlag::PushHistory));
    ASSERT_EQ(EncodingCell(), QStringLiteral("KOI8-R"));
    QMenu* menu = frame->Router().Action(ui::id::kEncoding)->menu();
    ASSERT_NE(menu, nullptr);
    QAction* windows1252 = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("windows-1252"))
            windows1252 = action;
    ASSERT_NE(windows1252, nullptr);
    windows1252->trigger();
    EXPECT_EQ(EncodingCell(), QStringLiteral("windows-1252"));
    EXPECT_NE(Text(), testsupport::kCyrillicText);
    EXPECT_EQ(frame->ChosenEncoding(), "windows-1252");

    ASSERT_TRUE(frame->Open({other}, session::OpenFlag::PushHistory));
    EXPECT_EQ(EncodingCell(), QStringLiteral("UTF-8"));
    ASSERT_TRUE(frame->Router().Execute(ui::id::kPreviousFile));
    EXPECT_EQ(frame->GetLastFile(), koi8);
    EXPECT_EQ(EncodingCell(), QStringLiteral("windows-1252"));

    frame->ReopenInEncoding({});
    EXPECT_EQ(EncodingCell(), QStringLiteral("KOI8-R"));
    EXPECT_EQ(Text(), testsupport::kCyrillicText);
}

} // namespace
