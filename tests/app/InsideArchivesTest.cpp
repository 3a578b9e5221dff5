// A search inside archives and documents from the window: the box in the options bar, the
// members in the search pane, a member's text in the viewer with the commands that would
// write or follow its file off; and, with TRAWLIX_SCREENSHOT_DIR set, a picture of it.
#include "FrameFixture.h"

#include "app/optionsbar/OptionsBar.h"
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/SearchPane.h"
#include "support/ArchiveFixtures.h"
#include "support/BufferLines.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <fstream>

namespace {

// Builds a temporary directory with a zip of two logs and a docx, then drives the main window over
// it as a user would. Search fills in the options bar, runs the threaded search and returns the
// rows of the search pane. Choose makes one of those rows current and waits until the member is in
// the viewer, so it needs an earlier Search that found the row. The tests then read the viewer,
// the title and the command states from the frame they share.
class InsideArchivesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(root.isValid());
        // Only app.log holds the search text; quiet.log is there to show that a member without a
        // match gets no row.
        Write("logs.zip", testsupport::ArchiveBytes(
                              "zip", "", {{"2026/app.log", "start\nERROR disk full\nstop\n"},
                                          {"2026/quiet.log", "nothing\n"}}));
        // The words stand inside markup with an escaped ampersand, so the later text check covers
        // both: tags are dropped, each paragraph becomes a line, and &amp; reads as &.
        Write("report.docx",
              testsupport::ZipOf({{"word/document.xml",
                                   "<w:document><w:body><w:p><w:t>Quarterly</w:t></w:p>"
                                   "<w:p><w:t>one ERROR &amp; more</w:t></w:p></w:body></w:document>"}}));
    }

    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream(QDir(root.path()).filePath(QString::fromLatin1(name)).toStdString(),
                      std::ios::binary)
            << bytes;
    }

    QStringList Search(bool inside)
    {
        app::OptionsBar* bar = frame->GetOptionsBar();
        bar->Combo(ui::id::kSearchText)->setEditText(QStringLiteral("ERROR"));
        bar->Combo(ui::id::kPaths)->setEditText(root.path());
        bar->Combo(ui::id::kFileSpecs)->setEditText(QStringLiteral(".*"));
        bar->CheckBox(ui::id::kInsideArchives)->setChecked(inside);
        EXPECT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
        // The search may still be running when Execute returns, so the rows are read only after
        // the session count is back to 0.
        EXPECT_TRUE(guisupport::WaitFor([this] { return frame->Session().Running() == 0; }, 20000));
        QStringList rows;
        for (int i = 0; i < frame->GetSearchPane()->GetCount(); ++i)
            rows << frame->GetSearchPane()->RowText(i);
        // Sorted so that a comparison does not depend on the order in which files were found.
        rows.sort();
        return rows;
    }

    // Selecting the row is what opens the member. If no row has exactly this text, the selection
    // stays as it was and the wait has to find the name in the title anyway or fail.
    void Choose(const QString& name)
    {
        results::SearchPane* pane = frame->GetSearchPane();
        for (int row = 0; row < pane->GetCount(); ++row) {
            if (pane->RowText(row) == name)
                pane->View()->setCurrentIndex(pane->Model()->index(row, 0));
        }
        // The member is read as a job; a slow build may still be reading it.
        EXPECT_TRUE(guisupport::WaitFor(
            [&] { return frame->windowTitle().contains(name) && !frame->IsBusy(); }));
    }

    bool Enabled(int command) const { return frame->Router().QueryState(command).enabled; }

    QTemporaryDir root;
};

TEST_F(InsideArchivesTest, MembersAreFoundOnlyWithTheBoxOn)
{
    // Search sets the box on each call, so the two runs differ in nothing else.
    EXPECT_EQ(Search(false), QStringList());
    EXPECT_EQ(Search(true), (QStringList{"logs.zip{2026/app.log}", "report.docx{word/document.xml}"}));
}

TEST_F(InsideArchivesTest, AMemberOpensAsTextWithItsFileLeftAlone)
{
    Search(true);
    Choose(QStringLiteral("logs.zip{2026/app.log}"));
    const text::CTextBuf* buffer = frame->GetFileView()->GetTextBuf();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(testsupport::LinesOf(*buffer),
              (std::vector<std::string>{"start", "ERROR disk full", "stop"}));
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("logs.zip{2026/app.log}")));
    // Lines count from 0 here: the match is the second of the three lines, so the mark is at 1.
    EXPECT_EQ(frame->GetFileView()->GetMarkLine(), 1);
    for (const int command : {ui::id::kDeleteFile, ui::id::kOpenInEditor, ui::id::kFollow})
        EXPECT_FALSE(Enabled(command)) << command;
    for (const int command : {ui::id::kSaveAs, ui::id::kFindNext, ui::id::kFilePrint})
        EXPECT_TRUE(Enabled(command)) << command;

    Choose(QStringLiteral("report.docx{word/document.xml}"));
    EXPECT_EQ(testsupport::LinesOf(*frame->GetFileView()->GetTextBuf()),
              (std::vector<std::string>{"Quarterly", "one ERROR & more"}));
    const std::string saved = QDir(root.path()).filePath(QStringLiteral("saved.txt")).toStdString();
    ASSERT_TRUE(frame->GetFileView()->SaveLines(saved));
    // Read as binary so that the line ends are compared as written: each line ends in CR LF, the
    // last one too.
    std::ifstream in(saved, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Quarterly\r\none ERROR & more\r\n");
}

TEST_F(InsideArchivesTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("TRAWLIX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TRAWLIX_SCREENSHOT_DIR is not set";
    frame->resize(1200, 800);
    frame->move(20, 20);
    Search(true);
    Choose(QStringLiteral("logs.zip{2026/app.log}"));
    // Leaves time for painting, as the grab takes what is on the screen at that moment.
    QTest::qWait(400);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(folder).filePath(QStringLiteral("inside-archives.png"))));
}

} // namespace
