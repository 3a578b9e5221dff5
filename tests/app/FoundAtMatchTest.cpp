// A found file opened from the search pane: at its first match, marked, with Find Next going on
// with the search's criteria; the matching lines under each file and a click on one.
#include "FrameFixture.h"

#include "app/optionsbar/OptionsBar.h"
#include "app/settings/SettingsRecord.h"
#include "app/status/StsMtr.h"
#include "guisupport/ModalAnswer.h"
#include "support/RunCommand.h"
#include "results/FoundModel.h"
#include "results/FoundRows.h"
#include "results/ResultPanes.h"
#include "results/FoundView.h"
#include "results/SearchPane.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"
#include "viewer/FindReplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

class FoundAtMatchTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(root.isValid());
        QFile file(root.filePath("found.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("first\r\nsecond HIT\r\nthird\r\nfourth hit\r\nfifth\r\nsixth hit\r\n");
    }

    // Searches the folder for "hit", case ignored, and waits for the end.
    void Search()
    {
        app::OptionsBar* bar = frame->GetOptionsBar();
        bar->Combo(ui::id::kSearchText)->setEditText(QStringLiteral("hit"));
        bar->Combo(ui::id::kPaths)->setEditText(root.path());
        bar->Combo(ui::id::kFileSpecs)->setEditText(QStringLiteral(".txt"));
        frame->GetOptionsBar()->CheckBox(ui::id::kCheckCase)->setChecked(false);
        ASSERT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
        ASSERT_TRUE(guisupport::WaitFor([this] { return frame->Session().Running() == 0; }, 20000));
    }

    void Choose(int row)
    {
        results::SearchPane* pane = frame->GetSearchPane();
        pane->View()->setCurrentIndex(pane->Model()->index(row, 0));
        QCoreApplication::processEvents();
    }

    QStringList PaneRows() const
    {
        QStringList rows;
        const results::SearchPane* pane = frame->GetSearchPane();
        for (int i = 0; i < pane->GetCount(); ++i)
            rows << pane->RowText(i);
        return rows;
    }

    viewer::CFileView* View() const { return frame->GetFileView(); }

    // Destroyed before the frame, which belongs to the base class, so the folder goes while the
    // window still exists.
    QTemporaryDir root;
};

TEST_F(FoundAtMatchTest, AFoundFileOpensAtItsFirstMatchAndFindNextGoesOn)
{
    Search();
    // Typed after the search: the file still opens at the search's own text.
    frame->GetOptionsBar()->Combo(ui::id::kSearchText)->setEditText(QStringLiteral("typed"));
    Choose(0);
    EXPECT_EQ(View()->GetFirstLine(), 1);
    ASSERT_NE(View()->GetMarkedText(), nullptr);
    EXPECT_EQ(View()->GetMarkLine(), 1);
    EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kSearchText)->currentText(),
              QStringLiteral("hit"));

    ASSERT_TRUE(frame->Router().Execute(ui::id::kFindNext));
    EXPECT_EQ(View()->GetFirstLine(), 3);
    EXPECT_EQ(View()->GetMarkLine(), 3);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kFindNext));
    EXPECT_EQ(View()->GetMarkLine(), 5);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kFindFirst));
    EXPECT_EQ(View()->GetMarkLine(), 1);

    viewer::FindReplace& find = View()->GetFindReplace();
    find.OnEditFindReplace();
    ASSERT_NE(find.GetFindDialog(), nullptr);
    EXPECT_EQ(find.GetFindDialog()->GetFindString(), QStringLiteral("hit"));
    EXPECT_FALSE(find.GetFindDialog()->MatchCase());
    EXPECT_FALSE(find.GetFindDialog()->MatchWholeWord());
    find.GetFindDialog()->close();
}

TEST_F(FoundAtMatchTest, WithTheSettingOffAFoundFileOpensAtTheTop)
{
    app::SettingsRecord record;
    record.settings.SetInt("OpenAtMatch", 0);
    ASSERT_TRUE(app::SettingsStore().Write(record));
    frame->LoadSettings();
    Search();
    Choose(0);
    EXPECT_EQ(View()->GetFirstLine(), 0);
    EXPECT_EQ(View()->GetMarkedText(), nullptr);
}

TEST_F(FoundAtMatchTest, MatchingLinesListTheLinesAndOpenAtTheOneChosen)
{
    ASSERT_TRUE(frame->Router().Execute(ui::id::kMatchingLines));
    EXPECT_TRUE(frame->GetMatchingLines());
    Search();
    const QString file = QStringLiteral("found.txt");
    EXPECT_EQ(PaneRows(), (QStringList{file, "2: second HIT", "4: fourth hit", "6: sixth hit"}));
    EXPECT_EQ(frame->GetStatusBar()->GetIdleText(), QStringLiteral("1 file, 3 matches"));
    Choose(2);
    EXPECT_EQ(View()->GetFirstLine(), 3);
    EXPECT_EQ(View()->GetMarkLine(), 3);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kFindNext));
    EXPECT_EQ(View()->GetMarkLine(), 5);

    // Off again: the same search shows its files only.
    ASSERT_TRUE(frame->Router().Execute(ui::id::kMatchingLines));
    EXPECT_EQ(PaneRows(), QStringList{file});
}

// The Context box shows the lines around each matching line, dimmed as "LINE- text"; a new
// number has the lines shown found again with it.
TEST_F(FoundAtMatchTest, TheContextBoxShowsTheLinesAroundTheMatchingOnes)
{
    results::SearchPane* pane = frame->GetSearchPane();
    pane->LinesBox()->click();
    EXPECT_TRUE(frame->GetMatchingLines());
    pane->ContextBox()->setValue(1);
    EXPECT_EQ(frame->GetSettings().Int("ContextLines"), 1);
    Search();
    EXPECT_EQ(PaneRows(), (QStringList{"found.txt", "1- first", "2: second HIT", "3- third",
                                       "4: fourth hit", "5- fifth", "6: sixth hit"}));
    pane->ContextBox()->setValue(0);
    EXPECT_TRUE(guisupport::WaitFor([this] { return PaneRows().size() == 4; }));
    EXPECT_EQ(PaneRows(), (QStringList{"found.txt", "2: second HIT", "4: fourth hit", "6: sixth hit"}));
}

// Lines of a search made without them are found when asked for, off the interface thread: for
// the rows shown (their counts), when Matching Lines is turned on, and for Next Match.
TEST_F(FoundAtMatchTest, ASearchMadeWithoutLinesHasThemFoundWhenAsked)
{
    Search();
    const QString file = QStringLiteral("found.txt");
    const results::SearchPane* pane = frame->GetSearchPane();
    EXPECT_EQ(PaneRows(), QStringList{file});
    EXPECT_TRUE(guisupport::WaitFor([pane] {
        return pane->Model()->index(0, results::FoundModel::kMatches).data().toString() == "3";
    })) << "the count of the row shown";
    ASSERT_TRUE(frame->Router().Execute(ui::id::kMatchingLines));
    EXPECT_EQ(PaneRows(), (QStringList{file, "2: second HIT", "4: fourth hit", "6: sixth hit"}));
}

// An export of a search made without lines waits for them; its JSON Lines name the files,
// lines and matches that rg --json names for the same literal.
TEST_F(FoundAtMatchTest, AnExportHasTheLinesFoundFirstAndAgreesWithRipgrep)
{
    Search();
    QApplication::clipboard()->clear();
    frame->GetResultPanes()->ExportResults(results::ExportFormat::JsonLines);
    ASSERT_TRUE(guisupport::WaitFor([] { return !QApplication::clipboard()->text().isEmpty(); }));
    // Each match record as "path:line:start-end ...".
    const auto matches = [](const QByteArray& records) {
        QStringList found;
        for (const QByteArray& record : records.split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(record).object();
            if (object["type"] != "match")
                continue;
            const QJsonObject data = object["data"].toObject();
            QString match = data["path"]["text"].toString() + ':'
                            + QString::number(data["line_number"].toInt()) + ':';
            for (const QJsonValue submatch : data["submatches"].toArray())
                match += QStringLiteral(" %1-%2").arg(submatch["start"].toInt()).arg(submatch["end"].toInt());
            found << match;
        }
        found.sort();
        return found;
    };
    const QStringList ours = matches(QApplication::clipboard()->text().toUtf8());
    EXPECT_EQ(ours.size(), 3);
    if (!QFile::exists(QStringLiteral("/usr/bin/rg")))
        GTEST_SKIP() << "rg is not installed";
    // Started by a plain fork: QProcess's child shares the memory of this threaded process, which
    // ThreadSanitizer (this test runs under it) takes for this process having forked.
    const testsupport::CommandResult rg = testsupport::RunCommand("/usr/bin/rg",
        {"--json", "-F", "-i", "hit", QFile::encodeName(root.filePath("found.txt")).toStdString()});
    ASSERT_EQ(rg.status, 0) << rg.err;
    EXPECT_EQ(ours, matches(QByteArray::fromStdString(rg.out)));
}

// F4 and Shift+F4 open each match of every file shown in turn, marked, round from the last to
// the first; the lines of a file are found first when they are not known.
TEST_F(FoundAtMatchTest, NextMatchOpensEveryMatchOfEveryFileInTurn)
{
    QFile other(root.filePath("other.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("hit, and hit\n");
    other.close();
    Search();
    frame->GetSearchPane()->SortBy(results::SortKey::Name);
    // The progress window took the activation; the keys go to the pane's view.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QWidget* keys = frame->GetSearchPane()->View();
    keys->setFocus();
    struct Stop {
        QString file;
        text::LineIndex line;
        std::size_t column;
        const char* marked;
    } stops[] = {{"found.txt", 1, 7, "HIT"}, {"found.txt", 3, 7, "hit"}, {"found.txt", 5, 6, "hit"},
                 {"other.txt", 0, 0, "hit"}, {"other.txt", 0, 9, "hit"}, {"found.txt", 1, 7, "HIT"}};
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.file.toStdString() + ":" + std::to_string(stop.line));
        const std::string wanted = QFile::encodeName(root.filePath(stop.file)).toStdString();
        QTest::keyClick(keys, Qt::Key_F4);
        ASSERT_TRUE(guisupport::WaitFor([&] { return frame->GetLastFile() == wanted; }));
        EXPECT_EQ(View()->GetMarkLine(), stop.line);
        EXPECT_EQ(View()->GetFindReplace().GetLastFoundColumn(), stop.column);
        ASSERT_NE(View()->GetMarkedText(), nullptr);
        EXPECT_EQ(*View()->GetMarkedText(), stop.marked);
    }
    QTest::keyClick(keys, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(View()->GetFindReplace().GetLastFoundColumn(), 9u) << "back to other.txt's second";
}

// Many found files, each loaded for its lines on the search's threads while the window goes on,
// then one opened, loaded by a job on a thread of its own: ThreadSanitizer runs this one.
TEST_F(FoundAtMatchTest, MatchingLinesOfManyFilesAreFoundOnTheSearchsThreads)
{
    std::string lines;
    for (int i = 0; i < 300; ++i)
        lines += "line " + std::to_string(i) + " hit\n";
    for (int i = 0; i < 40; ++i) {
        QFile file(root.filePath(QStringLiteral("many%1.txt").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.data(), static_cast<qint64>(lines.size()));
    }
    ASSERT_TRUE(frame->Router().Execute(ui::id::kMatchingLines));
    Search();
    const QStringList rows = PaneRows();
    EXPECT_EQ(rows.filter(QStringLiteral(".txt")).size(), 41);
    const int firstLine = static_cast<int>(rows.indexOf(QStringLiteral("1: line 0 hit")));
    ASSERT_GE(firstLine, 0);
    Choose(firstLine);
    EXPECT_EQ(View()->GetLineCount(), 300);
    EXPECT_EQ(View()->GetMarkLine(), 0);
}

} // namespace
