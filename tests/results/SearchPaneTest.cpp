// The search pane as a workspace: rows a user reads (name, folder below the searched one,
// counts, size, date), the header's orders, and files arriving while a search runs.
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/SearchPane.h"
#include "session/SearchResults.h"

#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Puts one path through a SearchResults of its own and returns the file by value, since the
// results end with this function. As elsewhere in these tests, TakeAdded comes after Add and
// before the files are read.
session::FoundFile FileAt(std::vector<std::string> bases, const std::string& path)
{
    session::SearchResults results(std::move(bases));
    search::FoundLines none;
    results.Add(path, none, false);
    results.TakeAdded();
    return results.Files().front();
}

TEST(SearchPane, AFoundFileShowsItsNameAndItsFolderBelowTheSearchedOne)
{
    struct Case {
        const char* name;
        Strings bases;
        const char* path;
        const char* fileName;
        const char* folder;
    } cases[] = {
        {"below the searched folder", {"/home/u/proj"}, "/home/u/proj/include/x86/y.h", "y.h",
         "include/x86"},
        {"in the searched folder", {"/home/u/proj"}, "/home/u/proj/a.c", "a.c", "."},
        {"listed with a slash", {"/srv/code/"}, "/srv/code/src/b.c", "b.c", "src"},
        {"the first folder that holds it", {"/x", "/x/y"}, "/x/y/z/c.c", "c.c", "y/z"},
        {"a folder's name is no prefix", {"/x/y"}, "/x/yz/d.c", "d.c", "/x/yz"},
        {"under the home folder", {}, "/home/u/notes/e.txt", "e.txt", "~/notes"},
        {"elsewhere", {}, "/etc/f.conf", "f.conf", "/etc"},
        {"at the root", {}, "/g", "g", "/"},
    };
    // The first base that holds the file counts, not the longest: with /x before /x/y, the file in
    // /x/y/z shows y/z. A base holds whole folder names, so /x/y does not hold /x/yz. A file
    // directly in its base shows a dot, and one under no base shows its full folder, shortened to
    // ~ below the home folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const session::FoundFile file = FileAt(c.bases, c.path);
        EXPECT_EQ(file.Name(), c.fileName);
        // The home folder is passed in, so the result does not depend on who runs the test.
        EXPECT_EQ(results::FolderShown(file, "/home/u"), QString::fromUtf8(c.folder));
    }
}

// A search pane shown at a fixed size, so that clicks and keys reach widgets that are laid out,
// with a folder for tests that need real sizes and dates.
class SearchPaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pane.resize(600, 300);
        m_pane.show();
    }

    std::string Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(name));
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QFile::encodeName(file.fileName()).toStdString();
    }

    QString Cell(int row, int column) const
    {
        return m_pane.Model()->index(row, column).data().toString();
    }

    // Reads every row in the order shown; with lines shown, their rows are among them.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < m_pane.GetCount(); ++row)
            names << m_pane.RowText(row);
        return names;
    }

    // Clicks a little inside the left edge of the section, halfway down. The position is one in
    // the viewport, which is also the widget that gets the click.
    void ClickHeader(int column)
    {
        QHeaderView* header = m_pane.View()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }

    QTemporaryDir m_dir;
    results::SearchPane m_pane;
};

TEST_F(SearchPaneTest, EachColumnSaysWhatItShowsAndTheToolTipTheFullPath)
{
    const std::string path = Write("sample.txt", "12345");
    std::vector<search::FoundLines> lines(1);
    lines[0].loaded = true;
    // The count is a field of its own: the column shows 7 although no line is stored.
    lines[0].matches = 7;
    m_pane.ShowFoundFiles({path}, &lines);
    const results::FoundModel& model = *m_pane.Model();
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, (QStringList{"Name", "Folder", "Matches", "Size", "Modified"}));
    EXPECT_EQ(Cell(0, results::FoundModel::kName), "sample.txt");
    EXPECT_EQ(Cell(0, results::FoundModel::kMatches), "7");
    EXPECT_EQ(Cell(0, results::FoundModel::kSize), "5 bytes");
    // The expected date is read from the file itself, in the local time the pane shows.
    EXPECT_EQ(Cell(0, results::FoundModel::kModified),
              QFileInfo(m_dir.filePath("sample.txt")).lastModified().toString("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(model.index(0, results::FoundModel::kFolder).data(Qt::ToolTipRole).toString(),
              m_dir.filePath("sample.txt"));

    m_pane.ShowFoundFiles({path});
    EXPECT_EQ(Cell(0, results::FoundModel::kMatches), "") << "no lines found: no count yet";
}

// One click orders by the column, the next the other way, the third back to the search's
// order; the selection stays on its file throughout.
TEST_F(SearchPaneTest, TheHeaderOrdersByAColumnAndBackToTheSearchsOrder)
{
    // Sizes 3, 1 and 2 bytes make the order by size differ from the order by name, and the
    // search's order b, C, a differs from both in either direction.
    const std::string b = Write("b.txt", "123");
    const std::string c = Write("C.txt", "1");
    const std::string a = Write("a.txt", "12");
    m_pane.ShowFoundFiles({b, c, a});
    m_pane.SetCurSel(1);
    // The steps build on one another, as each click goes on from the order the last one left.
    // Names are ordered without regard to case. The first click on Size starts that column
    // upwards, whatever was done with Name before.
    struct Step {
        int column;
        QStringList names;
    } steps[] = {
        {results::FoundModel::kName, {"a.txt", "b.txt", "C.txt"}},
        {results::FoundModel::kName, {"C.txt", "b.txt", "a.txt"}},
        {results::FoundModel::kName, {"b.txt", "C.txt", "a.txt"}},
        {results::FoundModel::kSize, {"C.txt", "a.txt", "b.txt"}},
        {results::FoundModel::kSize, {"b.txt", "a.txt", "C.txt"}},
    };
    for (const Step& step : steps) {
        ClickHeader(step.column);
        EXPECT_EQ(Names(), step.names);
        EXPECT_EQ(m_pane.GetText(m_pane.GetCurSel()), c);
    }
    EXPECT_TRUE(m_pane.View()->header()->isSortIndicatorShown());
    // This is the third click on Size, which ends the ordering, so the indicator goes away.
    ClickHeader(results::FoundModel::kSize);
    EXPECT_FALSE(m_pane.View()->header()->isSortIndicatorShown());
}

// The files a running search commits arrive in the order chosen, the selection staying put.
TEST_F(SearchPaneTest, FilesArriveWhileTheSearchRunsInTheOrderChosen)
{
    auto results = std::make_shared<session::SearchResults>(Strings{"/r"});
    search::FoundLines none;
    for (const char* path : {"/r/m.c", "/r/k.c"})
        results->Add(path, none, false);
    results->TakeAdded();
    m_pane.SortBy(results::SortKey::Name);
    m_pane.ShowResults(results);
    // Ordered by name, k.c stands above m.c, so row 1 is m.c. The selection must follow that file
    // to row 3 when a.c and l.c arrive above it.
    m_pane.SetCurSel(1);
    for (const char* path : {"/r/z.c", "/r/a.c", "/r/l.c"})
        results->Add(path, none, false);
    results->TakeAdded();
    // The new files are committed by TakeAdded first; the pane is told afterwards and then takes
    // them in.
    m_pane.FilesAdded(results.get());
    EXPECT_EQ(Names(), (QStringList{"a.c", "k.c", "l.c", "m.c", "z.c"}));
    EXPECT_EQ(m_pane.GetText(m_pane.GetCurSel()), "/r/m.c");

    // Neither a call without results nor showing the same results once more may cost the pane its
    // rows or its selection.
    m_pane.FilesAdded(nullptr);
    m_pane.ShowResults(results);
    EXPECT_EQ(m_pane.GetCount(), 5) << "the results shown again keep their rows";
    EXPECT_EQ(m_pane.GetText(m_pane.GetCurSel()), "/r/m.c");
}

// Found files under /r with their lines: alpha.c ("int needle;", "other needle"), beta.txt
// ("Alpha and needle"), gamma.h ("ab", "cd": texts that hold "bc" only where they meet).
std::shared_ptr<session::SearchResults> Sample()
{
    auto results = std::make_shared<session::SearchResults>(Strings{"/r"});
    const auto add = [&results](const char* path, std::vector<std::string> texts) {
        search::FoundLines lines;
        lines.loaded = true;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The offset and the first span are the sizes reached so far, so this has to come
            // before the text and the span are added. In alpha.c the first text has 11 bytes, so
            // the second line gets offset 11, length 12 and span 1.
            lines.lines.push_back({static_cast<std::int64_t>(i), 0, lines.texts.size(),
                                   texts[i].size(), lines.spans.size(), 1});
            lines.spans.push_back({0, 1});
            lines.texts += texts[i];
        }
        // One match a line, which makes 2 + 1 + 2 = 5 in the whole sample.
        lines.matches = texts.size();
        results->Add(path, lines, true);
    };
    add("/r/src/alpha.c", {"int needle;", "other needle"});
    add("/r/docs/beta.txt", {"Alpha and needle"});
    add("/r/gamma.h", {"ab", "cd"});
    results->TakeAdded();
    return results;
}

// What the filter lets through: files whose path below the searched folder holds it, with all
// their lines, and matching lines that hold it, under their files; case ignored.
TEST_F(SearchPaneTest, TheFilterLetsThroughTheFilesAndLinesThatHoldIt)
{
    // A file that fits by its path keeps all its lines, while one that fits by a line keeps just
    // that line: ALPHA shows alpha.c whole and beta.txt for its text. With lines hidden the text
    // no longer counts, which leaves one file. "bc" must not be found where "ab" and "cd" meet in
    // the joined texts, and "r/" must not fit the searched folder itself. Without a filter the
    // count is empty.
    struct Case {
        const char* filter;
        bool lines;
        QStringList rows;
        QString count;
    } cases[] = {
        {"", true, {"alpha.c", "1: int needle;", "2: other needle", "beta.txt",
                    "1: Alpha and needle", "gamma.h", "1: ab", "2: cd"}, ""},
        {"ALPHA", true, {"alpha.c", "1: int needle;", "2: other needle", "beta.txt",
                         "1: Alpha and needle"}, "2 of 3 files"},
        {"alpha", false, {"alpha.c"}, "1 of 3 files"},
        {"src/", true, {"alpha.c", "1: int needle;", "2: other needle"}, "1 of 3 files"},
        {"other", true, {"alpha.c", "2: other needle"}, "1 of 3 files"},
        {"bc", true, {}, "0 of 3 files"},
        {"r/", true, {}, "0 of 3 files"},
    };
    m_pane.ShowResults(Sample());
    m_pane.SetShowLines(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        m_pane.SetShowLines(c.lines);
        m_pane.Filter()->setText(QString::fromUtf8(c.filter));
        EXPECT_EQ(Names(), c.rows);
        EXPECT_EQ(m_pane.ShownCountText(), c.count);
    }
}

// Delete drops the selected files and lines: the pane, the printed list and the counts lose
// them, and the row after them becomes the current one without opening anything.
TEST_F(SearchPaneTest, RemovedFilesAndLinesLeaveTheResults)
{
    // The test holds the same results object as the pane, so it can see that a removal reaches the
    // results and not just the rows.
    const std::shared_ptr<session::SearchResults> results = Sample();
    m_pane.ShowResults(results);
    m_pane.SetShowLines(true);
    QObject owner;
    m_pane.SetNotify(1102, &owner);
    QSignalSpy notified(&m_pane, &results::SearchPane::Notify);
    QSignalSpy changed(&m_pane, &results::SearchPane::resultsChanged);
    QItemSelectionModel* selection = m_pane.View()->selectionModel();
    // Row 1 is the first line of alpha.c and row 3 the file beta.txt, so one line and one whole
    // file are selected together.
    selection->select(m_pane.Model()->index(1, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(m_pane.Model()->index(3, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Lets the notifications posted by selecting arrive before they are cleared; otherwise they
    // would be counted against the Delete key below.
    QCoreApplication::processEvents();
    notified.clear();
    QTest::keyClick(m_pane.View(), Qt::Key_Delete);
    EXPECT_EQ(Names(), (QStringList{"alpha.c", "2: other needle", "gamma.h", "1: ab", "2: cd"}));
    EXPECT_EQ(m_pane.GetFiles(), (Strings{"/r/src/alpha.c", "/r/gamma.h"}));
    EXPECT_EQ(results->FileCount(), 2u);
    // Of 5 matches, one goes with the line of alpha.c and one with beta.txt.
    EXPECT_EQ(results->MatchCount(), 3u);
    EXPECT_EQ(m_pane.GetCurSel(), 1);
    EXPECT_EQ(changed.count(), 1);
    // Notifications are posted, so the count of 0 means something only after events have been
    // processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(notified.count(), 0) << "removing opens nothing";
}

} // namespace
