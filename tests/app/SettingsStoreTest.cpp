/*
 * Checks how SettingsStore turns an ini file into a SettingsRecord and a record back into the
 * file. A test either writes the file by hand and reads it through the store, or saves a record
 * and then looks at what came back or at the file itself. The file is inspected as plain text or
 * through QSettings with the program's own format, which also shows keys the store leaves in place
 * but no longer reads. Between them the tests cover defaults, limits on values, damaged or
 * unwritable files, the history lists, the reset and the marker that turns deleting off.
 */
#include "app/settings/SettingsStore.h"

#include "app/settings/ProfileFormat.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using app::SettingsRecord;
using app::SettingsStore;

// Gives each test its own folder and a store whose ini file does not exist yet, so a test that
// writes nothing sees a first run.
class SettingsStoreTest : public testing::Test {
protected:
    QString IniPath() const { return dir.filePath("Trawlix32.ini"); }
    void WriteIni(const QByteArray& text) const
    {
        // WriteOnly empties an existing file, so each call replaces the whole content and does not
        // add to it.
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString IniText() const
    {
        QFile file(IniPath());
        // A file that cannot be opened gives an empty string, which then fails the caller's
        // contains() check.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Starts from a fresh record each time, so nothing a test has set in its own record can pass
    // for something read from the file.
    SettingsRecord ReadBack() const
    {
        SettingsRecord record;
        store.Read(record);
        return record;
    }

    QTemporaryDir dir;
    // Must stay below dir: members are initialised in the order they are declared, and this one
    // uses the folder's path.
    SettingsStore store{dir.filePath("Trawlix32.ini")};
};

// Counts from 1, as the keys in the file do: Numbered("/p", 3) gives /p1, /p2, /p3, and /p1 is
// stored as Path1.
QStringList Numbered(const QString& stem, int count)
{
    QStringList entries;
    for (int n = 1; n <= count; ++n)
        entries.append(stem + QString::number(n));
    return entries;
}

// A store made without a path takes its place from XDG_CONFIG_HOME, so that variable has to be set
// for this test.
TEST(SettingsStoreLocation, IsTheIniFileInTheConfigFolder)
{
    EXPECT_EQ(SettingsStore().FilePath(),
              QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Morvane/Trawlix32.ini"));
}

TEST_F(SettingsStoreTest, FirstRunGivesTheDefaults)
{
    SettingsRecord record;
    record.m_tabSize = 99; // every field is overwritten by the read
    record.paths = {"stale"};
    store.Read(record);

    EXPECT_TRUE(record.paths.isEmpty());
    EXPECT_TRUE(record.extensions.isEmpty());
    EXPECT_TRUE(record.searches.isEmpty());
    EXPECT_EQ(record.storedExtensionCount, 0);
    EXPECT_TRUE(record.recurse);
    EXPECT_FALSE(record.checkCase);
    EXPECT_FALSE(record.wholeWord);
    EXPECT_EQ(record.m_logFont.lfFaceName, "Arial");
    EXPECT_EQ(record.m_logFont.lfHeight, 11);
    EXPECT_EQ(record.m_logFont.lfWeight, 700);
    EXPECT_EQ(record.m_logFont.lfPitchAndFamily, 34);
    EXPECT_EQ(record.m_logFont.lfOutPrecision, 2);
    EXPECT_EQ(record.m_logFont.lfClipPrecision, 3);
    EXPECT_EQ(record.m_logFont.lfQuality, 1);
    EXPECT_EQ(record.m_tabSize, 2);
    // Any value other than 0 means on, so the exact number is not tested.
    EXPECT_NE(record.m_lineNumbers, 0);
    EXPECT_EQ(record.m_header, 1);
    EXPECT_EQ(record.m_leftMargin, 0.0f);
    EXPECT_EQ(record.m_lineWrapCol, 0);
    EXPECT_EQ(record.m_autoload, 0);
    EXPECT_EQ(record.m_threads, 0);
    EXPECT_EQ(record.m_longestLine, 3681);
    EXPECT_EQ(record.m_skipFolders, "");
    EXPECT_EQ(record.m_editorCommand, "xdg-open %f");
    EXPECT_TRUE(record.showOptions);
    EXPECT_EQ(record.panes, app::PaneSizes{});
    EXPECT_EQ(record.panes.filePane, 100);
    EXPECT_EQ(record.panes.msgPaneC, 75);
    EXPECT_EQ(record.panes.msgPane, 25);
    ASSERT_TRUE(record.window.has_value());
    EXPECT_EQ(record.window->left, 50);
    EXPECT_EQ(record.window->top, 50);
    // Right and bottom are stored as coordinates, not sizes: the default window runs from 50 to
    // 400 across and from 50 to 300 down.
    EXPECT_EQ(record.window->right - record.window->left, 350);
    EXPECT_EQ(record.window->bottom - record.window->top, 250);
    EXPECT_TRUE(record.m_lastFile.empty());
}

// A damaged file gives everything that can be read; the save that follows first keeps a copy
// of it beside it, and writes a file that parses. Values keep their ";" and ",".
TEST_F(SettingsStoreTest, ADamagedStoreGivesWhatCanBeReadAndIsCopiedBeforeTheSave)
{
    // Good lines stand on both sides of the bad ones: a section header without its bracket, a line
    // without "=" and two bytes that are not valid UTF-8. Reading has to carry on past these to
    // reach the paths.
    const QByteArray damaged = "[Settings]\nTabSize=9\n[broken\nnot a line\n\xff\xfe\n"
                               "[Paths]\nCount=2\nPath1=/a;b\nPath2=x,y\n";
    WriteIni(damaged);
    SettingsRecord record = ReadBack();
    EXPECT_EQ(record.m_tabSize, 9);
    EXPECT_EQ(record.paths, (QStringList{"/a;b", "x,y"}));
    ASSERT_TRUE(store.Write(record));
    QFile copy(IniPath() + ".bak");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the copy holds the damaged file itself and not a repaired form of
    // it.
    EXPECT_EQ(copy.readAll(), damaged);
    QSettings::SettingsMap map;
    EXPECT_TRUE(app::ProfileFormat::Parse(IniText().toUtf8(), map));
    EXPECT_EQ(ReadBack().paths, (QStringList{"/a;b", "x,y"}));
}

TEST_F(SettingsStoreTest, RandomBytesAndAFileCutInHalfStartWithDefaults)
{
    QByteArray noise;
    // Gives the same bytes on every run. As 7919 is odd, any 256 steps in a row go through all
    // byte values once, so each value occurs 16 times in the 4096 bytes, control characters and
    // line ends included.
    for (int i = 0; i < 4096; ++i)
        noise.append(static_cast<char>((i * 7919 + 13) % 256));
    WriteIni(noise);
    EXPECT_EQ(ReadBack().m_tabSize, 2);
    EXPECT_EQ(ReadBack().window, app::WindowRect{});

    SettingsRecord written;
    written.paths = Numbered("/p", 20);
    ASSERT_TRUE(store.Write(written));
    const QByteArray whole = IniText().toUtf8();
    // The cut may fall in the middle of an entry, so entries can be missing or shortened. That is
    // why only their number and their beginning are checked.
    WriteIni(whole.left(whole.size() / 2));
    const SettingsRecord half = ReadBack();
    EXPECT_LE(half.paths.size(), 20);
    for (const QString& path : half.paths)
        EXPECT_TRUE(path.startsWith("/p")) << path.toStdString();
}

// Values a hand or a crash could leave that the program could never have stored.
TEST_F(SettingsStoreTest, ValuesOutOfRangeReadAsTheirDefaults)
{
    WriteIni("[Settings]\nLeft=50\nTop=50\nRight=30000\nBottom=300\nDirPane=2147483647\n"
             "FilePane=-5\nLineWrapCol=-77\nLMargin=nan\n"
             "[Font]\nHeight=-2147483648\nWidth=99999\nWeight=-9\n");
    SettingsRecord record = ReadBack();
    ASSERT_TRUE(record.window.has_value());
    // The width is limited to 16384, so the right edge becomes 50 + 16384 = 16434 and not 30000.
    // The other three edges are plausible and stay as stored.
    EXPECT_EQ(*record.window, (app::WindowRect{50, 50, 50 + 16384, 300}));
    EXPECT_EQ(record.panes.dirPane, 100);
    EXPECT_EQ(record.panes.filePane, 100);
    EXPECT_EQ(record.m_lineWrapCol, 0);
    EXPECT_EQ(record.m_leftMargin, 0.0f);
    EXPECT_EQ(record.m_logFont.lfHeight, 11);
    EXPECT_EQ(record.m_logFont.lfWidth, 0);
    EXPECT_EQ(record.m_logFont.lfWeight, 700);

    // Here right minus left, 400 + 2147483648, does not fit in a 32-bit int. The whole rectangle
    // falls back to the default, although the other three edges are fine on their own.
    WriteIni("[Settings]\nLeft=-2147483648\nTop=0\nRight=400\nBottom=300\nLMargin=inf\n");
    record = ReadBack();
    EXPECT_EQ(*record.window, app::WindowRect{});
    EXPECT_EQ(record.m_leftMargin, 0.0f);
}

TEST_F(SettingsStoreTest, HistoryEntriesComeBackAsTheyWereTyped)
{
    SettingsRecord record;
    // The entries contain characters with a meaning of their own in ini files or path lists:
    // separators, quotes, "=", brackets, and spaces at both ends, which a careless reader would
    // trim.
    record.searches = {"a;b", "x, y", " lead and trail ", "\"quoted\"", "'single'", "=", "[x]"};
    ASSERT_TRUE(store.Write(record));
    EXPECT_EQ(ReadBack().searches, record.searches);
}

// A store that cannot be written says so on standard error, keeps nothing half written, and
// the reads still give the defaults.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsSaidAndLeftAlone)
{
    // A plain file stands where the store needs a folder, so the ini file cannot be created
    // whatever rights the user running the test has.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore unwritable(dir.filePath("file/Trawlix32.ini"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(unwritable.Write(SettingsRecord{}));
    EXPECT_FALSE(unwritable.ResetSearchData());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the settings could not be saved to " +
                        dir.filePath("file/Trawlix32.ini").toStdString()),
              std::string::npos)
        << said;
    SettingsRecord record;
    // With no file to read, the result is the same as on a first run.
    unwritable.Read(record);
    EXPECT_EQ(record.m_tabSize, 2);
}

TEST_F(SettingsStoreTest, ASaveLeavesOnlyTheFileItself)
{
    ASSERT_TRUE(store.Write(SettingsRecord{}));
    // Hidden files are listed as well, so a temporary or lock file starting with a dot would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Trawlix32.ini"});
}

TEST_F(SettingsStoreTest, EmptyEntriesAreSkipped)
{
    // Count sets how many keys are looked at, so Path4 is not read at all. Path2 is within the
    // count but empty and is dropped, which leaves two entries from a count of three.
    WriteIni("[Paths]\nCount=3\nPath1=/a\nPath2=\nPath3=/c\nPath4=/beyond\n");
    EXPECT_EQ(ReadBack().paths, (QStringList{"/a", "/c"}));
}

TEST_F(SettingsStoreTest, OnlyTheFirstTwentyEntriesAreStored)
{
    SettingsRecord record;
    record.paths = Numbered("/p", 25);
    record.extensions = {"*.c", "*.h"};
    record.searches = Numbered("text", 21);
    store.Write(record);

    // Reads the keys beneath the store, to show that the limit of 20 applies when saving and not
    // only when reading.
    QSettings raw(IniPath(), app::ProfileFormat::Format());
    EXPECT_EQ(raw.value("Paths/Count").toInt(), 20);
    EXPECT_EQ(raw.value("Paths/Path1").toString(), "/p1");
    EXPECT_EQ(raw.value("Paths/Path20").toString(), "/p20");
    EXPECT_FALSE(raw.contains("Paths/Path21"));

    const SettingsRecord back = ReadBack();
    EXPECT_EQ(back.paths, Numbered("/p", 20));
    EXPECT_EQ(back.extensions, (QStringList{"*.c", "*.h"}));
    EXPECT_EQ(back.storedExtensionCount, 2);
    EXPECT_EQ(back.searches, Numbered("text", 20));
}

TEST_F(SettingsStoreTest, ShorterListsLeaveOldEntriesUnread)
{
    SettingsRecord record;
    record.paths = Numbered("/p", 5);
    store.Write(record);
    record.paths = {"/new"};
    store.Write(record);
    EXPECT_EQ(ReadBack().paths, QStringList{"/new"});
    // The second save lowers Count to 1 but does not delete Path2 to Path5. Reading is right only
    // because it stops at Count.
    EXPECT_TRUE(QSettings(IniPath(), app::ProfileFormat::Format()).contains("Paths/Path5"));
}

TEST_F(SettingsStoreTest, LineNumbersTwoReadsAsOnAndIsWrittenAsOne)
{
    WriteIni("[Settings]\nLineNum=2\nHeader=5\n");
    const SettingsRecord record = ReadBack();
    // Reading keeps the 2; it becomes 1 when saved. Header=5 is likewise saved as 1.
    EXPECT_EQ(record.m_lineNumbers, 2);
    store.Write(record);
    EXPECT_TRUE(IniText().contains("LineNum=1\n"));
    EXPECT_TRUE(IniText().contains("Header=1\n"));
}

// The configuration page accepts 0 to 16; a hand-edited value beyond would make every tab of a
// loaded file a run of spaces too long to hold.
TEST_F(SettingsStoreTest, ATabSizeOutOfRangeReadsAsTheDefault)
{
    const struct {
        const char* stored;
        // 0 and 16 are the ends of the accepted range and are kept; anything outside gives the
        // default of 2, not the nearest limit.
        int read;
    } cases[] = {{"16", 16}, {"0", 0}, {"17", 2}, {"-1", 2}, {"1000000000", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIni(QByteArray("[Settings]\nTabSize=") + c.stored + "\n");
        EXPECT_EQ(ReadBack().m_tabSize, c.read);
    }
}

TEST_F(SettingsStoreTest, AThreadCountOutOfRangeReadsAsOnePerCore)
{
    const struct {
        const char* stored;
        // 1 and 1024 are accepted as they stand. 1025, -1 and a word all give 0, the value for one
        // thread per core.
        int read;
    } cases[] = {{"1025", 0}, {"1", 1}, {"1024", 1024}, {"-1", 0}, {"many", 0}};
    // Neighbours differ in length: the settings reader may take a file of the same size and
    // time as the one it read last for unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIni(QByteArray("[Settings]\nThreads=") + c.stored + "\n");
        EXPECT_EQ(ReadBack().m_threads, c.read);
    }
}

TEST_F(SettingsStoreTest, ALongestLineOutOfRangeReadsAsTheDefault)
{
    const struct {
        const char* stored;
        int read;
    } cases[] = {{"-1", 3681}, {"0", 0}, {"50000000", 50000000}, {"none", 3681}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIni(QByteArray("[Settings]\nLongestLine=") + c.stored + "\n");
        EXPECT_EQ(ReadBack().m_longestLine, c.read);
    }
}

TEST_F(SettingsStoreTest, LeftMarginIsStoredWithSixDecimals)
{
    SettingsRecord record;
    record.m_leftMargin = 0.5f;
    store.Write(record);
    EXPECT_TRUE(IniText().contains("LMargin=0.500000\n"));
    // 0.5 has an exact binary form, so the trip through text can be compared with plain equality.
    EXPECT_EQ(ReadBack().m_leftMargin, 0.5f);
}

TEST_F(SettingsStoreTest, LeftMarginIsReadAsItsLeadingNumber)
{
    const struct {
        const char* text;
        float margin;
    } cases[] = {{"0.75", 0.75f}, {"  1.5cm", 1.5f}, {"+2", 2.0f}, {"abc", 0.0f}, {"", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteIni(QByteArray("[Settings]\nLMargin=") + c.text + "\n");
        EXPECT_EQ(ReadBack().m_leftMargin, c.margin);
    }
}

TEST_F(SettingsStoreTest, AMinimisedWindowKeepsTheStoredPosition)
{
    SettingsRecord record;
    record.window = app::WindowRect{10, 20, 810, 620};
    store.Write(record);
    // A record without a window leaves the stored edges alone, so the second save keeps those from
    // the first.
    record.window.reset();
    store.Write(record);
    EXPECT_EQ(ReadBack().window, (app::WindowRect{10, 20, 810, 620}));
}

TEST_F(SettingsStoreTest, EverythingElseRoundTrips)
{
    SettingsRecord record;
    // The values differ from the first-run ones, such as recurse off and a tab size of 4 instead
    // of 2, so a field that was not stored would come back as its default and be noticed.
    record.recurse = false;
    record.checkCase = true;
    record.wholeWord = true;
    // A negative height is allowed: -14 comes back unchanged, while the extreme value in the range
    // test gives the default.
    record.m_logFont = {-14, 3, 0, 0, 400, 1, 1, 1, 0, 3, 2, 5, 49, "DejaVu Sans Mono"};
    record.panes = {300, 210, 40, 150, 160};
    record.m_tabSize = 4;
    record.m_lineWrapCol = 80;
    record.m_lineNumbers = 0;
    record.m_header = 0;
    record.m_autoload = 1;
    record.m_threads = 3;
    record.m_longestLine = 0;
    // Holds a quoted name with a separator in it and a letter outside ASCII as two UTF-8 bytes;
    // both must come back byte for byte.
    record.m_skipFolders = ".git;node_modules;\"a;b\";build*;caf\xc3\xa9";
    record.m_editorCommand = "kate --line %l \"%f\"";
    record.showOptions = false;
    record.m_lastFile = "/tmp/some file.txt";
    record.m_currentPath = "/tmp/";
    store.Write(record);

    const SettingsRecord back = ReadBack();
    EXPECT_FALSE(back.recurse);
    EXPECT_TRUE(back.checkCase);
    EXPECT_TRUE(back.wholeWord);
    EXPECT_EQ(back.m_logFont, record.m_logFont);
    EXPECT_EQ(back.panes, record.panes);
    EXPECT_EQ(back.m_tabSize, 4);
    EXPECT_EQ(back.m_lineWrapCol, 80);
    EXPECT_EQ(back.m_lineNumbers, 0);
    EXPECT_EQ(back.m_header, 0);
    EXPECT_EQ(back.m_autoload, 1);
    EXPECT_EQ(back.m_threads, 3);
    EXPECT_TRUE(IniText().contains("Threads=3\n"));
    EXPECT_EQ(back.m_longestLine, 0);
    EXPECT_TRUE(IniText().contains("LongestLine=0\n"));
    EXPECT_EQ(back.m_skipFolders, record.m_skipFolders);
    EXPECT_EQ(back.m_editorCommand, record.m_editorCommand);
    EXPECT_FALSE(back.showOptions);
    EXPECT_EQ(back.m_lastFile, record.m_lastFile);
    EXPECT_EQ(QSettings(IniPath(), app::ProfileFormat::Format()).value("Settings/CurrentPath"), "/tmp/");
}

TEST_F(SettingsStoreTest, FontByteFieldsKeepTheirLowBitsAndTheFaceNameIsCut)
{
    // The byte fields keep the low 8 bits: 257 = 256 + 1 reads as 1 and 290 = 256 + 34 as 34. The
    // face name of 40 letters is cut to 31.
    WriteIni("[Font]\nItalic=257\nPitchAndFamily=290\nFaceName=" + QByteArray(40, 'F') + "\n");
    const app::LogFont font = ReadBack().m_logFont;
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfPitchAndFamily, 34);
    EXPECT_EQ(font.lfFaceName, QString(31, 'F'));
}

TEST_F(SettingsStoreTest, ResetForgetsTheListsAndTheStoredPaths)
{
    SettingsRecord record;
    record.paths = {"/a"};
    record.extensions = {"*.txt"};
    record.searches = {"word"};
    record.m_lastFile = "/a/file";
    record.m_currentPath = "/a/";
    record.m_tabSize = 6;
    store.Write(record);
    store.ResetSearchData();

    const SettingsRecord back = ReadBack();
    EXPECT_TRUE(back.paths.isEmpty());
    EXPECT_TRUE(back.extensions.isEmpty());
    EXPECT_TRUE(back.searches.isEmpty());
    EXPECT_TRUE(back.m_lastFile.empty());
    // The reset concerns search data only; other settings such as the tab size stay as saved.
    EXPECT_EQ(back.m_tabSize, 6);
    QSettings raw(IniPath(), app::ProfileFormat::Format());
    // The old entry is still in the file although the list reads as empty, so the reset does not
    // erase the stored paths; the current path, by contrast, is blanked.
    EXPECT_EQ(raw.value("Paths/Path1").toString(), "/a");
    EXPECT_EQ(raw.value("Settings/CurrentPath").toString(), "");
}

TEST_F(SettingsStoreTest, TheMarkerBesideTheProgramDisablesDelete)
{
    store.SetProgramDirectory(dir.path().toStdString());
    EXPECT_TRUE(store.IsDeleteAllowed());
    EXPECT_EQ(ReadBack().m_deleteAllowed, 1);
    QFile marker(dir.filePath("nokill"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // The same store changes its answer once the marker exists, so the folder is looked at on each
    // call and not remembered. An empty file is enough.
    EXPECT_FALSE(store.IsDeleteAllowed());
    EXPECT_EQ(ReadBack().m_deleteAllowed, 0);
}

} // namespace
