/*
 * Checks the panes that list files: a plain sorted list, the directory pane built on it, and the
 * search pane with its matching lines, context menu, exports and stepping from match to match. The
 * fixture joins the two panes through a ResultPanes object whose host callbacks read the fixture's
 * fields and record what would be opened, edited, copied or run. A test sets those fields or shows
 * found files, acts on a row, and compares the records or the clipboard. Selecting a row posts its
 * notification, so events have to be processed before its effect can be seen.
 */
#include "search/SpecList.h"
#include "results/FoundRowDelegate.h"
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/ListWnd.h"
#include "results/ResultPanes.h"
#include "results/SearchPane.h"
#include "ui/Clipboard.h"
#include "ui/CommandIds.h"
#include "ui/FileUrls.h"
#include "ui/TextCodec.h"

#include "guisupport/ModalAnswer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(const results::CListWnd& pane)
{
    std::vector<std::string> lines;
    for (int i = 0; i < pane.GetCount(); ++i)
        lines.push_back(pane.GetText(i));
    return lines;
}

using Strings = std::vector<std::string>;

// The found lines of two files, b and a: b's lines 5 ("x one", its match at byte 0) and 10
// (the second text, found at the column, its matches at bytes 1 and 3) with `more` not kept;
// a's line 1 ("a x", its match at byte 2).
std::vector<search::FoundLines> TwoFilesLines(const std::string& second, std::size_t column,
                                              std::uint64_t more)
{
    std::vector<search::FoundLines> lines(2);
    lines[0].loaded = true;
    // The texts of a file's lines are joined without a separator; a line finds its own by offset
    // and length.
    lines[0].texts = "x one" + second;
    // A line holds its number from 0, its column, the offset and length of its text, its first
    // span and its number of spans. The second one starts at offset 5, after the five bytes of "x
    // one", and owns two spans from index 1 on.
    lines[0].lines = {{4, 0, 0, 5, 0, 1}, {9, column, 5, second.size(), 1, 2}};
    // A span is a start and an end, the end not included, counted from the start of its own line's
    // text and not of the joined texts.
    lines[0].spans = {{0, 1}, {1, 2}, {3, 4}};
    lines[0].more = more;
    lines[1].loaded = true;
    lines[1].texts = "a x";
    lines[1].lines = {{0, 2, 0, 3, 0, 1}};
    lines[1].spans = {{2, 3}};
    return lines;
}

TEST(ListWnd, KeepsItsLinesSortedWhateverTheOrderAdded)
{
    results::CListWnd pane;
    pane.AddString("/b/x.txt");
    pane.AddString("/a/y.txt");
    // The batch has to be merged with the lines already there, not sorted by itself and put after
    // them.
    pane.AddStrings({"/c/z.txt", "/A/w.txt"});
    EXPECT_EQ(Lines(pane), (Strings{"/A/w.txt", "/a/y.txt", "/b/x.txt", "/c/z.txt"}));
    pane.ResetContent();
    pane.AddStrings({"/b/x.txt", "/a/y.txt", "/a/y.txt"});
    // Equal lines are kept as often as they were added.
    EXPECT_EQ(Lines(pane), (Strings{"/a/y.txt", "/a/y.txt", "/b/x.txt"}));
}

TEST(ListWnd, KeepsTheBytesOfNamesThatAreNotUtf8)
{
    results::CListWnd pane;
    pane.AddString("/tmp/caf\xE9.txt");
    // A lone E9 byte is not valid UTF-8. GetText gives it back unchanged, while the item shows it
    // as the letter it is in Latin-1, so an item's text cannot stand in for the file's name.
    EXPECT_EQ(pane.GetText(0), "/tmp/caf\xE9.txt");
    EXPECT_EQ(pane.GetListBox()->item(0)->text(), QString::fromUtf8("/tmp/caf\u00E9.txt"));
    // A row past the end gives an empty string.
    EXPECT_EQ(pane.GetText(5), "");
}

TEST(ListWnd, PaneHasTheButtonFaceOfItsPalette)
{
    results::CListWnd pane;
    QPalette colours = pane.palette();
    colours.setColor(QPalette::Button, QColor(40, 60, 80));
    pane.setPalette(colours);
    pane.resize(120, 120);
    const QImage image = pane.GetListBox()->viewport()->grab().toImage();
    // The list is empty, so the pixel in the middle is background and not text.
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(40, 60, 80));
}

TEST(ListWnd, PostsSelectionChangesAndDoubleClicksToItsOwner)
{
    results::CListWnd pane;
    pane.AddStrings({"a", "b", "c"});
    pane.resize(200, 200);
    pane.show();
    QSignalSpy spy(&pane, &results::CListWnd::Notify);
    // This goes to the list box itself, as a user's choice would, unlike SetCurSel below, which is
    // the program's own way to select and stays silent even with an owner.
    pane.GetListBox()->setCurrentRow(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0) << "no owner yet";

    QObject owner;
    pane.SetNotify(1102, &owner);
    pane.SetCurSel(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0) << "the program's own selection notifies nothing";

    QListWidget* list = pane.GetListBox();
    const QPoint first = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    // Checked before events are processed: the owner hears of the click after the list has
    // finished handling it.
    EXPECT_EQ(spy.count(), 0) << "posted, not sent";
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst(), (QList<QVariant>{1102, results::CListWnd::kSelChange}));
    EXPECT_EQ(pane.GetCurSel(), 0);

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, first);
    QCoreApplication::processEvents();
    ASSERT_FALSE(spy.isEmpty());
    // A double click is made of single presses too, so other notifications may come before it and
    // just the last one is compared.
    EXPECT_EQ(spy.takeLast(), (QList<QVariant>{1102, results::CListWnd::kDblClk}));
}

TEST(ResultPanes, SplitsSpecificationsAtEverySeparator)
{
    // Blank, semicolon, comma and bar all separate. The empty piece between the two commas is
    // dropped, and letters come out in lower case.
    EXPECT_EQ(results::SplitDirPaneSpecs(".C .h;*.TXT,,a?c|x"),
        (Strings{".c", ".h", "*.txt", "a?c", "x"}));
    EXPECT_EQ(results::SplitDirPaneSpecs(""), Strings{});
    // A specification that begins with a dot is an extension and gets a star in front; one that
    // has its own wildcard stays as it is.
    EXPECT_EQ(search::SpecPattern(".c"), "*.c");
    EXPECT_EQ(search::SpecPattern("a*.c"), "a*.c");
}

// Holds both panes and stands in for the main window. A test sets m_busy and m_specs to steer what
// ResultPanes is told, and reads m_opened, m_edited, m_copied and m_commands to see what it asked
// for.
class ResultPanesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that was not made.
        ASSERT_TRUE(m_dir.isValid());
        m_panes = std::make_unique<results::ResultPanes>(m_dirPane, m_searchPane,
            results::ResultPanes::Host{
                [this] { return m_busy; },
                [this] { return QFile::encodeName(m_dir.path()).toStdString(); },
                [this] { return m_specs; },
                [this](const session::Location& location, session::OpenFlags flags) {
                    Opened(location, flags);
                },
                [this](const std::vector<std::string>& lines) { m_copied.push_back(lines); },
                [this](int command) { m_commands.push_back(command); },
                [](int command) { return command == ui::id::kSearchWithinResults; },
            });
        // The names mix upper and lower case, and one has no extension, to try both the matching
        // and the order.
        for (const char* name : {"b.c", "a.h", "c.txt", "Makefile", "D.C"})
            Touch(name);
        // A folder whose name fits .c, which the directory pane must leave out because it lists
        // files.
        QDir(m_dir.path()).mkdir(QStringLiteral("sub.c"));
    }

    void Touch(const char* name)
    {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Selects the line as the user does, and lets the posted notification arrive.
    void Choose(results::CListWnd& pane, int row)
    {
        // SetCurSel would not do here, since it notifies nothing. Choosing the row that is already
        // current changes nothing either, so a test moves to another row to see an effect.
        pane.GetListBox()->setCurrentRow(row);
        QCoreApplication::processEvents();
    }
    void Choose(results::SearchPane& pane, int row)
    {
        pane.View()->setCurrentIndex(pane.Model()->index(row, 0));
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    results::CListWnd m_dirPane;
    results::SearchPane m_searchPane;
    // Declared after the two panes it works on, so that it is destroyed before them.
    std::unique_ptr<results::ResultPanes> m_panes;
    bool m_busy = false;
    std::string m_specs;
    // The editor's lines are 1-based; a viewer's opening is the path, "@" and the line, if any,
    // then ":", the match's column, "+" and its length, if any.
    void Opened(const session::Location& location, session::OpenFlags flags)
    {
        if (flags.testFlag(session::OpenFlag::InEditor))
            m_edited.push_back({location.path, static_cast<long>(location.line.value_or(0)) + 1});
        else if (location.line && location.column)
            m_opened.push_back(location.path + "@" + std::to_string(*location.line) + ":"
                               + std::to_string(*location.column) + "+"
                               + std::to_string(location.length));
        else if (location.line)
            m_opened.push_back(location.path + "@" + std::to_string(*location.line));
        else
            m_opened.push_back(location.path);
    }

    std::vector<std::string> m_opened;
    std::vector<std::vector<std::string>> m_copied;
    std::vector<int> m_commands; // run from the pane's menu
    std::vector<std::pair<std::string, long>> m_edited;
};

TEST_F(ResultPanesTest, DirectoryPaneListsTheFilesThatFitTheSpecifications)
{
    // Case is ignored in matching and in the order, so D.C fits .c and comes after c.txt. A
    // specification given twice lists its files twice. The pattern .* takes in Makefile too,
    // although that name has no dot, and no specification at all lists nothing.
    struct Case {
        const char* specs;
        Strings names;
    } cases[] = {
        {".c .h", {"a.h", "b.c", "D.C"}},
        {"*.c;*.c", {"b.c", "b.c", "D.C", "D.C"}},
        {".*", {"a.h", "b.c", "c.txt", "D.C", "Makefile"}},
        {"make*", {"Makefile"}},
        {"?.txt", {"c.txt"}},
        {".zip", {}},
        {"", {}},
    };
    // One pane serves all cases, so a refresh that kept lines of the case before would show up
    // here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specs);
        m_specs = c.specs;
        m_panes->RefreshDirPane();
        EXPECT_EQ(Lines(m_dirPane), c.names);
    }
}

TEST_F(ResultPanesTest, UnreadableDirectoryListsNothing)
{
    m_specs = ".*";
    // The host goes on naming the folder after it is gone, so the refresh asks for one that cannot
    // be read.
    m_dir.remove();
    m_panes->RefreshDirPane();
    EXPECT_EQ(m_dirPane.GetCount(), 0);
}

TEST_F(ResultPanesTest, ChoosingALineOpensItAndClearsTheOtherPane)
{
    m_specs = ".c";
    m_panes->RefreshDirPane();
    // The search pane keeps the order it is given, so /z stays above /y, while the directory pane
    // shows b.c at row 0 and D.C at row 1.
    m_panes->ShowFoundFiles({"/z/found.c", "/y/other.c"});

    Choose(m_searchPane, 0);
    ASSERT_EQ(m_opened, Strings{"/z/found.c"});
    Choose(m_dirPane, 1);
    EXPECT_EQ(m_opened.back(), QFile::encodeName(m_dir.filePath("D.C")).toStdString());
    EXPECT_EQ(m_searchPane.GetCurSel(), -1);
    Choose(m_searchPane, 1);
    EXPECT_EQ(m_opened.back(), "/y/other.c");
    EXPECT_EQ(m_dirPane.GetCurSel(), -1);

    m_busy = true;
    // Row 0 is not the current row, so the choice is a real change and it is the busy state that
    // stops the opening.
    Choose(m_dirPane, 0);
    EXPECT_EQ(m_opened.size(), 3u) << "nothing opens while the main window is busy";
}

// Two found files with their lines: b has two (one with two matches) and one more, a one line;
// each row's text as shown, and what choosing it opens.
TEST_F(ResultPanesTest, MatchingLinesFollowTheirFileAndOpenAtTheirLine)
{
    const std::vector<search::FoundLines> lines = TwoFilesLines(" xtwo", 0, 3);
    m_panes->ShowFoundFiles({"/b", "/a"}, &lines);

    const auto shown = [this] {
        QStringList rows;
        for (int i = 0; i < m_searchPane.GetCount(); ++i)
            rows << m_searchPane.RowText(i);
        return rows;
    };
    // Rows 0 to 3 belong to b: the file, its two lines and the count of lines not kept. Rows 4 and
    // 5 are a and its line. The row numbers below refer to this list.
    EXPECT_EQ(shown(), (QStringList{"b", "5: x one", "10:  xtwo", "3 more", "a", "1: a x"}));
    EXPECT_EQ(m_searchPane.GetFiles(), (Strings{"/b", "/a"}));
    // The printed list names files, not lines, each ended by CR LF.
    EXPECT_EQ(results::SearchListText(m_searchPane), "/b\r\n/a\r\n");
    // A line's row answers with the path of its file. GetLine counts from 0, so the row shown as
    // 10 gives 9, and a file's row gives -1.
    EXPECT_EQ(m_searchPane.GetText(2), "/b");
    EXPECT_EQ(m_searchPane.GetLine(2), 9);
    EXPECT_EQ(m_searchPane.GetLine(4), -1);
    EXPECT_TRUE(m_searchPane.IsMoreRow(3));
    // The marked parts are places in the text as shown, start and end by turns. The prefix "10: "
    // takes 4 characters, so the spans 1 to 2 and 3 to 4 become 5 to 6 and 7 to 8.
    EXPECT_EQ(m_searchPane.Model()->index(2, 0).data(results::row::kSpansRole).value<QList<int>>(),
              (QList<int>{5, 6, 7, 8}));

    Choose(m_searchPane, 2);
    Choose(m_searchPane, 3);
    Choose(m_searchPane, 4);
    // A line's row opens at its line without a column; the row of lines not kept opens its file
    // without a line, just as the file's own row does.
    EXPECT_EQ(m_opened, (Strings{"/b@9", "/b", "/a"}));

    // Folding b takes away its three lower rows, so a moves from row 4 to row 1 and the selection
    // has to move with it.
    EXPECT_TRUE(m_searchPane.SetFolded(0, true));
    EXPECT_EQ(shown(), (QStringList{"b", "a", "1: a x"}));
    EXPECT_EQ(m_searchPane.GetCurSel(), 1) << "the selection stays on its file";
    EXPECT_TRUE(m_searchPane.IsFolded(0));
    EXPECT_TRUE(m_searchPane.SetFolded(0, false));
    EXPECT_EQ(m_searchPane.GetCount(), 6);
    // With b unfolded again, row 1 is a matching line, and the call reports that it did nothing.
    EXPECT_FALSE(m_searchPane.SetFolded(1, true)) << "a line row folds nothing";
    EXPECT_EQ(m_opened.size(), 3u) << "folding opens nothing";

    // The context menu: Open in Editor at a matching line's line, Copy All Paths the files once.
    const auto trigger = [this](int row, const QString& text) {
        // The menu is built anew for each call, for the row it is given. A text that fits no item
        // triggers nothing, which the checks after the calls would show.
        const std::unique_ptr<QMenu> menu = m_panes->SearchPaneMenu(row);
        for (QAction* action : menu->actions())
            if (action->text() == text)
                action->trigger();
    };
    trigger(2, QStringLiteral("Open in &Editor"));
    trigger(0, QStringLiteral("Open in &Editor"));
    ASSERT_EQ(m_edited.size(), 2u);
    EXPECT_EQ(m_edited[0].second, 10);
    EXPECT_EQ(m_edited[1].second, 1);
    trigger(2, QStringLiteral("Copy &All Paths"));
    // Paths are joined by a line feed, with none after the last.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("/b\n/a"));
}

// Next Match walks every match of the files shown in their order, each line's matches one after
// the other, round from the last to the first; Previous Match the other way. It goes on from
// the row chosen, and keeps to what the filter lets through.
TEST_F(ResultPanesTest, NextMatchWalksTheMatchesOfTheFilesShown)
{
    const std::vector<search::FoundLines> lines = TwoFilesLines(" xtwo", 1, 0);
    m_panes->ShowFoundFiles({"/b", "/a"}, &lines);
    // The records are emptied first, so a result holds its own steps and not what choosing a row
    // opened before. StepMatch opens directly: no events are processed before the records are
    // read.
    const auto steps = [this](bool forward, int count) {
        m_opened.clear();
        for (int i = 0; i < count; ++i)
            m_panes->StepMatch(forward);
        return m_opened;
    };
    // There are four matches, at bytes 0, 1 and 3 of the two lines of b and at byte 2 of the line
    // of a, so the fifth step comes round to the first.
    EXPECT_EQ(steps(true, 5), (Strings{"/b@4:0+1", "/b@9:1+1", "/b@9:3+1", "/a@0:2+1", "/b@4:0+1"}));
    EXPECT_EQ(m_searchPane.GetCurSel(), 1) << "the row of the match's line";
    // Going back from the first match of all leads to the last one, in a.
    EXPECT_EQ(steps(false, 2), (Strings{"/a@0:2+1", "/b@9:3+1"}));

    Choose(m_searchPane, 3); // the file a
    // From a file's row the next match is the first one of that file.
    EXPECT_EQ(steps(true, 1), Strings{"/a@0:2+1"});
    Choose(m_searchPane, 2); // b's second line, at its first match
    // A line's row counts as standing on its first match, at byte 1, so the next is the one at
    // byte 3 and not byte 1 again.
    EXPECT_EQ(steps(true, 1), Strings{"/b@9:3+1"});

    // "two" occurs in b's second line alone, so the walk goes round its two matches and leaves out
    // the file's other line.
    m_searchPane.Filter()->setText(QStringLiteral("two"));
    EXPECT_EQ(steps(true, 3), (Strings{"/b@9:1+1", "/b@9:3+1", "/b@9:1+1"}));
    m_searchPane.Filter()->setText(QStringLiteral("nothing"));
    EXPECT_EQ(steps(true, 1), Strings{}) << "no file shown: nothing to open";
}

// The results as the pane shows them, copied or saved as text (as trawlix-cli search -n
// prints), CSV or JSON Lines (rg --json's records), in the pane's order and through its filter.
TEST_F(ResultPanesTest, ResultsAreExportedAsThePaneShowsThem)
{
    // The second text is a comma, a blank and a quoted q. Its spans cover the blank at byte 1 and
    // the q at byte 3, and its comma and quotes put the CSV quoting to the test.
    const std::vector<search::FoundLines> lines = TwoFilesLines(", \"q\"", 1, 0);
    m_panes->ShowFoundFiles({"/b", "/a"}, &lines);
    struct Case {
        results::ExportFormat format;
        const char* filter;
        std::string exported;
    } cases[] = {
        {results::ExportFormat::Text, "", "/b:5:1:x one\n/b:10:2:, \"q\"\n/a:1:3:a x\n"},
        {results::ExportFormat::Text, "q", "/b:10:2:, \"q\"\n"},
        {results::ExportFormat::Csv, "",
         "path,line,column,text\r\n/b,5,1,x one\r\n/b,10,2,\", \"\"q\"\"\"\r\n/a,1,3,a x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exported);
        m_searchPane.Filter()->setText(QString::fromUtf8(c.filter));
        m_panes->ExportResults(c.format);
        EXPECT_EQ(ui::ClipboardBytes(), c.exported);
    }
    // The last case left its own filter text; the JSON export has to cover both files in full.
    m_searchPane.Filter()->clear();
    m_panes->ExportResults(results::ExportFormat::JsonLines);
    QStringList types;
    QList<QVariant> submatches;
    for (const QByteArray& record : QByteArray::fromStdString(*ui::ClipboardBytes()).split('\n')) {
        // The split leaves an empty piece after the last line feed, which is no record.
        if (record.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(record).object();
        types << object["type"].toString();
        if (object["type"] == "match")
            submatches << object["data"]["submatches"].toArray().toVariantList();
    }
    EXPECT_EQ(types, (QStringList{"begin", "match", "match", "end", "begin", "match", "end",
                                  "summary"}));
    // Submatches are collected over all match records: one from "x one", two from the quoted line
    // and one from "a x". Index 2 is therefore the q, at byte 3.
    ASSERT_EQ(submatches.size(), 4);
    EXPECT_EQ(submatches[2].toMap()["start"].toInt(), 3);
    EXPECT_EQ(submatches[2].toMap()["match"].toMap()["text"].toString(), "q");

    const QString saved = m_dir.filePath(QStringLiteral("results.csv"));
    // With a path the export goes to that file and must have the same bytes as the CSV put on the
    // clipboard.
    m_panes->ExportResults(results::ExportFormat::Csv, QFile::encodeName(saved).toStdString());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), cases[2].exported);

    m_panes->ShowFoundFiles({"/c"});
    m_panes->ExportResults(results::ExportFormat::Text);
    EXPECT_EQ(ui::ClipboardBytes(), "/c\n") << "a file without lines is its path";
}

TEST_F(ResultPanesTest, EmptySearchShowsNoRows)
{
    // Files are shown first, so that the empty search has rows to take away.
    m_panes->ShowFoundFiles({"/a"});
    m_panes->ShowFoundFiles({});
    EXPECT_EQ(m_searchPane.GetCount(), 0);
    EXPECT_FALSE(m_panes->CanPrintSearchList());
}

TEST_F(ResultPanesTest, PrintSearchListLeavesTheLinesOnTheClipboard)
{
    // A known text on the clipboard shows that printing an empty pane leaves it alone.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    m_panes->PrintSearchList();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << "empty pane";
    EXPECT_TRUE(m_copied.empty());

    // The pane's order: the search's, or the one chosen in the pane.
    m_panes->ShowFoundFiles({"/b/x.txt", "/c/y.txt", "/a/z.txt"});
    ASSERT_TRUE(m_panes->CanPrintSearchList());
    m_panes->PrintSearchList();
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("/b/x.txt\r\n/c/y.txt\r\n/a/z.txt\r\n"));
    m_searchPane.SortBy(results::SortKey::Folder);
    m_panes->PrintSearchList();
    // Both prints reached the host, the first in the search's order and the second in the pane's
    // order by folder.
    EXPECT_EQ(m_copied, (std::vector<std::vector<std::string>>{
                            {"/b/x.txt", "/c/y.txt", "/a/z.txt"}, {"/a/z.txt", "/b/x.txt", "/c/y.txt"}}));
}

TEST(TakeMarkedWord, MovesTheWordToTheTopWithoutDuplicating)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("gamma")});
    // Differs from the entry Beta in case alone. The old entry goes and the word comes in at the
    // top as it is spelled here, so the count stays 3.
    const std::string word = "beta";
    results::ResultPanes::TakeMarkedWord(combo, &word);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("beta"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("alpha"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("beta"));

    // A null word leaves the list as it is.
    results::ResultPanes::TakeMarkedWord(combo, nullptr);
    EXPECT_EQ(combo.count(), 3);
}

// The menu's items by text, separators as empty texts, and whether each is enabled.
std::vector<std::pair<QString, bool>> Items(const QMenu& menu)
{
    std::vector<std::pair<QString, bool>> items;
    for (const QAction* action : menu.actions())
        items.emplace_back(action->text(), action->isEnabled());
    return items;
}

// Triggers the first item whose whole text fits, with its & and any tab and shortcut after it. A
// missing item fails the test, but FAIL leaves this function alone and the test goes on.
void Trigger(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action->trigger();
    FAIL() << "no item " << text.toStdString();
}

TEST_F(ResultPanesTest, TheSearchPaneMenuWorksOnTheRowUnderThePointer)
{
    const Strings found{"/d/a b.txt", "/d/sub/it's 100%.c"};
    m_panes->ShowFoundFiles(found);
    const std::unique_ptr<QMenu> menu = m_panes->SearchPaneMenu(1);
    // The host enables kSearchWithinResults and no other command, so Search Within Results can be
    // used while Remove, Replace, Undo and Save stay grey even with files listed.
    const std::vector<std::pair<QString, bool>> items{{"&Open", true}, {"Open in &Editor", true},
        {"", true}, {"Copy &Path", true}, {"Copy &All Paths", true}, {"", true},
        {"Open Containing &Folder", true}, {"", true}, {"Search &Within Results", true},
        {"&Remove From Results\tDel", false}, {"Replace &in Files...\tCtrl+Shift+H", false},
        {"&Undo Last Replace", false}, {"", true}, {"Copy Results as &Text", true},
        {"Copy Results as &CSV", true}, {"Copy Results as &JSON Lines", true},
        {"Sa&ve Results As...", false}};
    EXPECT_EQ(Items(*menu), items);
    Trigger(*menu, "Search &Within Results");
    EXPECT_EQ(m_commands, std::vector<int>{ui::id::kSearchWithinResults});

    Trigger(*menu, "Copy &Path");
    // The path is copied as it is: blank, apostrophe and percent sign are neither quoted nor
    // escaped.
    EXPECT_EQ(QApplication::clipboard()->text(), "/d/sub/it's 100%.c");
    Trigger(*menu, "Copy &All Paths");
    EXPECT_EQ(QApplication::clipboard()->text(), "/d/a b.txt\n/d/sub/it's 100%.c");
    Trigger(*menu, "Open in &Editor");
    EXPECT_EQ(m_edited, (std::vector<std::pair<std::string, long>>{{found[1], 1}}));
    Trigger(*menu, "&Open");
    EXPECT_EQ(m_opened, Strings{found[1]});
    // The test chose no row itself; using the menu made the row it was opened on the current one.
    EXPECT_EQ(m_searchPane.GetCurSel(), 1);
}

// On a matching line's row the editor starts at that line, and every file is copied once.
TEST_F(ResultPanesTest, TheSearchPaneMenuOnAMatchingLineUsesItsLine)
{
    std::vector<search::FoundLines> lines(1);
    lines[0].loaded = true;
    lines[0].texts = "x one";
    lines[0].lines = {{41, 0, 0, 5, 0, 1}};
    lines[0].spans = {{0, 1}};
    m_panes->ShowFoundFiles({"/d/b"}, &lines);
    ASSERT_EQ(m_searchPane.GetLine(1), 41);
    const std::unique_ptr<QMenu> menu = m_panes->SearchPaneMenu(1);
    Trigger(*menu, "Open in &Editor");
    EXPECT_EQ(m_edited, (std::vector<std::pair<std::string, long>>{{"/d/b", 42}}));
    Trigger(*menu, "Copy &All Paths");
    EXPECT_EQ(QApplication::clipboard()->text(), "/d/b");
}

TEST_F(ResultPanesTest, TheSearchPaneMenuOffNoRowCopiesTheListOnly)
{
    // Row -1 means that the pointer is on no row. With nothing listed, the items that need a row
    // or a file are grey, while Search Within Results follows the host and stays enabled.
    const std::vector<std::pair<QString, bool>> none{{"&Open", false},
        {"Open in &Editor", false}, {"", true}, {"Copy &Path", false},
        {"Copy &All Paths", false}, {"", true}, {"Open Containing &Folder", false}, {"", true},
        {"Search &Within Results", true}, {"&Remove From Results\tDel", false},
        {"Replace &in Files...\tCtrl+Shift+H", false}, {"&Undo Last Replace", false}, {"", true},
        {"Copy Results as &Text", false}, {"Copy Results as &CSV", false},
        {"Copy Results as &JSON Lines", false}, {"Sa&ve Results As...", false}};
    EXPECT_EQ(Items(*m_panes->SearchPaneMenu(-1)), none);
    m_panes->ShowFoundFiles({"/d/a.txt"});
    // Item 4 is Copy All Paths, which needs files in the list but no row under the pointer.
    EXPECT_TRUE(Items(*m_panes->SearchPaneMenu(-1))[4].second);
    m_busy = true;
    Trigger(*m_panes->SearchPaneMenu(0), "&Open");
    EXPECT_TRUE(m_opened.empty()) << "nothing opens while the window is busy";
}

// xdg-open is found on PATH: a stand-in there records the folder it was given, byte for byte
// when its name is no UTF-8.
TEST_F(ResultPanesTest, OpenContainingFolderHandsTheFolderToXdgOpen)
{
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString record = m_dir.filePath(QStringLiteral("opened.txt"));
    QFile script(bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The record is written under another name and then renamed, so that it is complete as soon as
    // the wait below sees it.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1.part' && mv '%1.part' '%1'\n")
                     .arg(record)
                     .toUtf8());
    script.close();
    // Without the right to execute it, the script would be passed over in the search on PATH.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);
    for (const std::string folder : {"/d/my folder/", "/d/caf\xe9 \xff\xfe/"}) {
        SCOPED_TRACE(folder);
        // A record left by the folder before would end the wait too early.
        QFile::remove(record);
        m_panes->ShowFoundFiles({folder + "a.txt"});
        Trigger(*m_panes->SearchPaneMenu(0), "Open Containing &Folder");
        ASSERT_TRUE(guisupport::WaitFor([&] { return QFile::exists(record); }));
        QFile opened(record);
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        EXPECT_EQ(opened.readAll().toStdString(), folder);
    }
    qputenv("PATH", path);
}

// A name that is no UTF-8 is copied as its bytes: the text reads back as them in this process,
// and the file's URL carries them to other programs.
TEST_F(ResultPanesTest, CopyPathKeepsTheBytesOfANameThatIsNoUtf8)
{
    const std::string file = "/d/caf\xe9/bad\xff\xfename.txt";
    m_panes->ShowFoundFiles({file, "/d/plain.txt"});
    struct Case {
        const char* item;
        std::string text;
        Strings urls;
    };
    const Case cases[] = {{"Copy &Path", file, {file}},
        {"Copy &All Paths", file + "\n/d/plain.txt", {file, "/d/plain.txt"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Trigger(*m_panes->SearchPaneMenu(0), c.item);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // The clipboard's text is a QString, so the name is turned back into bytes before it is
        // compared.
        EXPECT_EQ(ui::ToFileName(data->text()), c.text);
        // The list of URLs names the same files a second time, one entry for each, and must give
        // the same bytes.
        EXPECT_EQ(ui::LocalPathsOfUriList(data->data("text/uri-list").toStdString()), c.urls);
    }
}

} // namespace
