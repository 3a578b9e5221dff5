/*
 * Checks how settings survive the way into an ini file and back, including files that are damaged,
 * edited by hand, shared between windows or no regular files at all. Most tests either put raw
 * text on disk with WriteIni and look at what ReadBack makes of it, or save a record through the
 * store and inspect the file as text or through QSettings. The expected values show the store's
 * rules: a value that cannot be used gives way to a default, lists are limited in length, and a
 * save merges with what others have saved since the last read. Tests that could block on a FIFO
 * run the store on a second thread with a time limit.
 */
#include "app/settings/SettingsStore.h"

#include "app/settings/LogFont.h"
#include "app/settings/ProfileFormat.h"
#include "app/settings/WindowPlacement.h"
#include "ui/TextCodec.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <sys/stat.h>

namespace {

using app::SettingsRecord;
using app::SettingsStore;

// Works on a store whose file lies in a temporary folder, so neither the user's settings nor
// another test's file is touched. No file exists at the start, which is the state of a first run.
class SettingsStoreTest : public testing::Test {
protected:
    QString IniPath() const { return dir.filePath("Trawlix32.ini"); }
    // Replaces the whole file, so a test can call it once for each row of a table. A failed ASSERT
    // in here leaves this helper, not the test that called it.
    void WriteIni(const QByteArray& text) const
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Gives an empty text when the file cannot be opened, so a check for a line in it then fails.
    QString IniText() const
    {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Reads from the file at each call into a new record, so nothing left over from an earlier
    // read can make a check pass.
    SettingsRecord ReadBack() const
    {
        SettingsRecord record;
        store.Read(record);
        return record;
    }

    // Must stay above store: members are built in the order they are declared, and the store's
    // path is taken from this folder.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("Trawlix32.ini")};
};

// Counts from 1 like the keys in the file: Numbered("/p", 2) gives "/p1" and "/p2".
QStringList Numbered(const QString& stem, int count)
{
    QStringList entries;
    for (int n = 1; n <= count; ++n)
        entries.append(stem + QString::number(n));
    return entries;
}

// The viewer's font without a face, or with one this system lacks, is the desktop's
// fixed-width font, at the stored size and weight; an installed face is used as it is.
TEST(LogFont, NoFaceOrAMissingOneIsTheFixedWidthFont)
{
    // The last row needs DejaVu Sans to be installed where the tests run. Without it the
    // fixed-width font would take its place and the row would fail.
    const struct {
        const char* face;
        bool fixed;
    } cases[] = {{"", true}, {"No Such Face Here", true}, {"DejaVu Sans", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        app::LogFont stored;
        stored.lfFaceName = QString::fromLatin1(c.face);
        stored.lfHeight = 11;
        stored.lfWeight = 700;
        const QFont font = app::ToQFont(stored);
        const QFontMetrics metrics(font);
        // In a fixed-width font the narrow i and the wide W advance equally; in a proportional one
        // they differ.
        EXPECT_EQ(metrics.horizontalAdvance('i') == metrics.horizontalAdvance('W'), c.fixed);
        if (c.fixed) {
            EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        }
        EXPECT_EQ(font.pixelSize(), 11);
        EXPECT_TRUE(QFontInfo(font).bold());
    }
}

// Runs the action on a thread of its own. Should it still wait after a few seconds (in an open
// of the FIFO), the FIFO is opened for writing and closed again to free it, and the test fails.
void WithoutHanging(const QString& fifo, const std::function<void()>& action)
{
    // The async policy forces a thread of its own. A deferred action would run inside get() on
    // this thread, where the time limit could not help.
    std::future<void> done = std::async(std::launch::async, action);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return done.get();
    ADD_FAILURE() << "waited on " << fifo.toStdString();
    QFile writer(fifo);
    // A reader blocked in opening a FIFO goes on once a writer opens it, and closing again gives
    // it the end of the file. Without this, waiting for the action below would never end.
    writer.open(QIODevice::WriteOnly);
    writer.close();
    done.get();
}

// Named without opening it, so that a FIFO there cannot hang the start.
TEST(SettingsStoreLocation, IsTheIniFileInTheConfigFolder)
{
    const QString path =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Morvane/Trawlix32.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // mkfifo fails when the name is taken, so whatever an earlier run left is removed first.
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(qPrintable(path), 0600), 0);
    WithoutHanging(path, [&path] { EXPECT_EQ(SettingsStore().FilePath(), path); });
    // The default path is shared with anything else that uses this configuration folder, so the
    // FIFO must not stay behind.
    QFile::remove(path);
}

TEST_F(SettingsStoreTest, FirstRunGivesTheDefaults)
{
    SettingsRecord record;
    record.settings.SetInt("TabSize", 99); // every field is overwritten by the read
    record.paths = {"stale"};
    store.Read(record);

    EXPECT_TRUE(record.paths.isEmpty());
    EXPECT_TRUE(record.extensions.isEmpty());
    EXPECT_TRUE(record.searches.isEmpty());
    EXPECT_EQ(record.storedExtensionCount, 0);
    EXPECT_TRUE(record.settings.IsOn("Recurse"));
    EXPECT_FALSE(record.settings.IsOn("Case"));
    EXPECT_FALSE(record.settings.IsOn("WholeWord"));
    EXPECT_EQ(app::StoredFont(record.settings).lfFaceName, "");
    EXPECT_EQ(app::StoredFont(record.settings).lfHeight, 11);
    EXPECT_EQ(app::StoredFont(record.settings).lfWeight, 700);
    EXPECT_EQ(app::StoredFont(record.settings).lfPitchAndFamily, 34);
    EXPECT_EQ(app::StoredFont(record.settings).lfOutPrecision, 2);
    EXPECT_EQ(app::StoredFont(record.settings).lfClipPrecision, 3);
    EXPECT_EQ(app::StoredFont(record.settings).lfQuality, 1);
    EXPECT_EQ(record.settings.Int("TabSize"), 2);
    // Any value other than 0 means on, so the exact number is not fixed here.
    EXPECT_NE(record.settings.Int("LineNum"), 0);
    EXPECT_EQ(record.settings.Int("Header"), 1);
    EXPECT_EQ(record.settings.Number("LMargin"), 0.0f);
    EXPECT_EQ(record.settings.Int("LineWrapCol"), 0);
    EXPECT_EQ(record.settings.Int("Autoload"), 0);
    EXPECT_EQ(record.settings.Int("Threads"), 0);
    EXPECT_EQ(record.settings.Int("LongestLine"), 3681);
    EXPECT_EQ(record.settings.Bytes("SkipFolders"), "");
    EXPECT_EQ(record.settings.Bytes("EditorCommand"), "");
    EXPECT_TRUE(record.settings.IsOn("ShowOptions"));
    EXPECT_EQ(app::StoredPanes(record.settings), (app::PaneSizes{100, 75, 25, 100, 100}));
    // Tells a stored window from the default one: StoredWindow below still gives a rectangle, 50,
    // 50 to 400, 300, although the file held none.
    EXPECT_FALSE(record.windowStored);
    const app::WindowRect window = *app::StoredWindow(record.settings);
    EXPECT_EQ(window.left, 50);
    EXPECT_EQ(window.top, 50);
    EXPECT_EQ(window.right - window.left, 350);
    EXPECT_EQ(window.bottom - window.top, 250);
    EXPECT_TRUE(record.settings.Bytes("LastFile").empty());
}

// A damaged file gives everything that can be read; the save that follows first keeps a copy
// of it beside it, and writes a file that parses. Values keep their ";" and ",".
TEST_F(SettingsStoreTest, ADamagedStoreGivesWhatCanBeReadAndIsCopiedBeforeTheSave)
{
    // An unclosed section name, a line without an equals sign and bytes that are no UTF-8 stand
    // between two good parts. Reading must get past them to reach the [Paths] section.
    const QByteArray damaged = "[Settings]\nTabSize=9\n[broken\nnot a line\n\xff\xfe\n"
                               "[Paths]\nCount=2\nPath1=/a;b\nPath2=x,y\n";
    WriteIni(damaged);
    SettingsRecord record = ReadBack();
    EXPECT_EQ(record.settings.Int("TabSize"), 9);
    EXPECT_EQ(record.paths, (QStringList{"/a;b", "x,y"}));
    ASSERT_TRUE(store.Write(record));
    QFile copy(IniPath() + ".bak");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy must match byte for byte, stray bytes included, so that nothing is lost by the
    // cleaned file written in its place.
    EXPECT_EQ(copy.readAll(), damaged);
    QSettings::SettingsMap map;
    EXPECT_TRUE(app::ProfileFormat::Parse(IniText().toUtf8(), map));
    EXPECT_EQ(ReadBack().paths, (QStringList{"/a;b", "x,y"}));
}

TEST_F(SettingsStoreTest, RandomBytesAndAFileCutInHalfStartWithDefaults)
{
    QByteArray noise;
    // The noise is the same in each run. 7919 is odd, so any 256 bytes in a row hold each byte
    // value once, among them zero bytes, line ends and brackets.
    for (int i = 0; i < 4096; ++i)
        noise.append(static_cast<char>((i * 7919 + 13) % 256));
    WriteIni(noise);
    EXPECT_EQ(ReadBack().settings.Int("TabSize"), 2);
    EXPECT_FALSE(ReadBack().windowStored);

    SettingsRecord written;
    written.paths = Numbered("/p", 20);
    ASSERT_TRUE(store.Write(written));
    const QByteArray whole = IniText().toUtf8();
    // Where the cut falls depends on the layout of the file. The checks therefore ask just that no
    // entry is invented: at most 20, each beginning as the stored ones did.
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
    // The window is not replaced by the default but limited: its width of 29950 is cut to 16384
    // and the other edges stay.
    EXPECT_EQ(app::StoredWindow(record.settings), (app::WindowRect{50, 50, 50 + 16384, 300}));
    EXPECT_EQ(app::StoredPanes(record.settings).dirPane, 100);
    EXPECT_EQ(app::StoredPanes(record.settings).filePane, 100);
    EXPECT_EQ(record.settings.Int("LineWrapCol"), 0);
    EXPECT_EQ(record.settings.Number("LMargin"), 0.0f);
    // -2147483648 has no positive counterpart in an int, so a height like this could not even be
    // negated.
    EXPECT_EQ(app::StoredFont(record.settings).lfHeight, 11);
    EXPECT_EQ(app::StoredFont(record.settings).lfWidth, 0);
    EXPECT_EQ(app::StoredFont(record.settings).lfWeight, 700);

    // From this left edge to 400 the width no longer fits an int. Here there is no usable
    // rectangle, and the result is empty instead of a default.
    WriteIni("[Settings]\nLeft=-2147483648\nTop=0\nRight=400\nBottom=300\nLMargin=inf\n");
    record = ReadBack();
    EXPECT_EQ(app::StoredWindow(record.settings), std::nullopt);
    EXPECT_EQ(record.settings.Number("LMargin"), 0.0f);
}

// Only a regular file of a size the program could have written is read: a FIFO would hang the
// start, a link to /dev/zero would be read for ever. Such a file gives the defaults with a word
// on standard error, and the next save moves it aside (NAME.bak) and writes a regular file.
TEST_F(SettingsStoreTest, AFileThatIsNotASmallRegularFileIsSetAside)
{
    // make puts the odd thing at the settings path, and said is the part of the message that must
    // appear on standard error.
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        const char* said;
    } cases[] = {
        {"fifo", [](const QString& path) { ASSERT_EQ(::mkfifo(qPrintable(path), 0600), 0); },
         "is not a regular file"},
        {"link_to_dev_zero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
         "is not a regular file"},
        {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); },
         "is not a regular file"},
        {"too_large",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // TabSize=9 is a valid line at the very start, so reading the default 2 later shows
             // that the file was not read even in part. The filling comes to 2 MiB, above the
             // limit.
             file.write("[Settings]\nTabSize=9\n" + QByteArray(2 << 20, ';'));
         },
         "is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& path : {IniPath(), IniPath() + ".bak"}) {
            // Clears what the row before left at both names. A folder needs removeRecursively; a
            // file, FIFO or link needs QFile::remove, which takes away the link and not its
            // target.
            QDir(path).removeRecursively();
            QFile::remove(path);
        }
        c.make(IniPath());
        // Noted before the save moves the thing away, to be compared with the .bak below.
        const QFileInfo made(IniPath());
        const bool link = made.isSymLink();
        const bool folder = made.isDir();
        const qint64 size = made.size();
        SettingsRecord record;
        testing::internal::CaptureStderr();
        WithoutHanging(IniPath(), [&] { record = ReadBack(); });
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.said), std::string::npos);
        EXPECT_EQ(record.settings.Int("TabSize"), 2);

        record.settings.SetInt("TabSize", 4);
        WithoutHanging(IniPath(), [&] { EXPECT_TRUE(store.Write(record)); });
        EXPECT_TRUE(QFileInfo(IniPath()).isFile());
        // The store works normally again after the save: the value changed above comes back from
        // the new file.
        EXPECT_EQ(ReadBack().settings.Int("TabSize"), 4);
        const QFileInfo aside(IniPath() + ".bak");
        // A link must be moved as a link. Copying what it points to would read /dev/zero without
        // end.
        EXPECT_EQ(aside.isSymLink(), link);
        EXPECT_EQ(aside.isDir(), folder);
        EXPECT_EQ(aside.size(), size);
    }
}

// The file holds the search history and the paths searched: only its owner reads it.
TEST_F(SettingsStoreTest, TheFileIsCreatedPrivateInAPrivateFolder)
{
    // Neither config nor the folder in it exists yet, so the save has to create both, and the mode
    // of each is checked.
    const QString folder = dir.filePath("config/Morvane");
    const SettingsStore created(folder + "/Trawlix32.ini");
    ASSERT_TRUE(created.Write(SettingsRecord{}));
    // The user, group and other bits of the mode: rw------- and rwx------.
    constexpr int kModeBits = 0x0fff;
    EXPECT_EQ(QFile::permissions(folder + "/Trawlix32.ini") & kModeBits,
              QFile::ReadUser | QFile::WriteUser);
    for (const QString& made : {dir.filePath("config"), folder})
        EXPECT_EQ(QFile::permissions(made) & kModeBits,
                  QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)
            << made.toStdString();
}

TEST_F(SettingsStoreTest, HistoryEntriesComeBackAsTheyWereTyped)
{
    SettingsRecord record;
    // Each entry holds something an ini reader could take for syntax or trim away: separators,
    // outer blanks, quotes, an equals sign, a section name.
    record.searches = {"a;b", "x, y", " lead and trail ", "\"quoted\"", "'single'", "=", "[x]"};
    ASSERT_TRUE(store.Write(record));
    EXPECT_EQ(ReadBack().searches, record.searches);
}

// Names that are no UTF-8 stand in the file as their own bytes and come back exactly; the
// rest of the file stays UTF-8 text.
TEST_F(SettingsStoreTest, NamesThatAreNoUtf8ComeBackAsTheirBytes)
{
    // The bytes ff and fe occur nowhere in UTF-8, so this name cannot pass through a plain text
    // conversion unharmed.
    const std::string name = "/tmp/bad\xff\xfename.txt";
    SettingsRecord record;
    record.settings.SetBytes("LastFile", name);
    record.settings.SetBytes("CurrentPath", "/tmp/caf\xe9/");
    // Both show as the same name, but the first ends in the single byte e9 and the second in the
    // UTF-8 pair c3 a9. They are two folders and must stay two entries.
    record.paths = {ui::FromFileName("/tmp/caf\xe9/"), QStringLiteral("/tmp/caf\u00e9/")};
    ASSERT_TRUE(store.Write(record));
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("LastFile=" + QByteArray::fromStdString(name) + "\n"));
    const SettingsRecord back = ReadBack();
    EXPECT_EQ(back.settings.Bytes("LastFile"), name);
    EXPECT_EQ(back.settings.Bytes("CurrentPath"), "/tmp/caf\xe9/");
    ASSERT_EQ(back.paths.size(), 2);
    // ToFileName undoes FromFileName, so the check is made on the bytes that would reach the file
    // system.
    EXPECT_EQ(ui::ToFileName(back.paths[0]), "/tmp/caf\xe9/");
    EXPECT_EQ(ui::ToFileName(back.paths[1]), "/tmp/caf\xc3\xa9/");
}

// A store that cannot be written says so on standard error, keeps nothing half written, and
// the reads still give the defaults.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsSaidAndLeftAlone)
{
    // A plain file stands where the store needs a folder. This fails for any user, whereas missing
    // write permission would not stop root.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore unwritable(dir.filePath("file/Trawlix32.ini"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(unwritable.Write(SettingsRecord{}));
    // Forgetting the search data writes the file too, so it has to report the failure in the same
    // way.
    EXPECT_FALSE(unwritable.ResetSearchData());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the settings could not be saved to " +
                        dir.filePath("file/Trawlix32.ini").toStdString()),
              std::string::npos)
        << said;
    SettingsRecord record;
    unwritable.Read(record);
    EXPECT_EQ(record.settings.Int("TabSize"), 2);
}

TEST_F(SettingsStoreTest, ASaveLeavesOnlyTheFileItself)
{
    ASSERT_TRUE(store.Write(SettingsRecord{}));
    // Hidden files are listed as well, so a temporary or lock file left beside the settings would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Trawlix32.ini"});
}

TEST_F(SettingsStoreTest, EmptyEntriesAreSkipped)
{
    // Path2 is empty and is dropped without ending the list; Path4 lies beyond Count and is not
    // looked at.
    WriteIni("[Paths]\nCount=3\nPath1=/a\nPath2=\nPath3=/c\nPath4=/beyond\n");
    EXPECT_EQ(ReadBack().paths, (QStringList{"/a", "/c"}));
}

TEST_F(SettingsStoreTest, OnlyTheFirstTwentyEntriesAreStored)
{
    SettingsRecord record;
    // 25 paths and 21 searches exceed the limit of 20, the searches by just one. The two
    // extensions stay below it.
    record.paths = Numbered("/p", 25);
    record.extensions = {"*.c", "*.h"};
    record.searches = Numbered("text", 21);
    store.Write(record);

    // Reads the file without the store, to show that the limit was applied when writing and not
    // just when reading.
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
    // The same store saves twice, so the entries it drops are its own and are not merged back in
    // from the file.
    record.paths = {"/new"};
    store.Write(record);
    EXPECT_EQ(ReadBack().paths, QStringList{"/new"});
    // Count went from 5 to 1 while the old keys stayed, so Count alone decides how much of the
    // list is read.
    EXPECT_TRUE(QSettings(IniPath(), app::ProfileFormat::Format()).contains("Paths/Path5"));
}

// Two windows on one settings file: each keeps the entries the other saved since it read the
// file, newer ones first; an entry a window had known and dropped does not come back.
TEST_F(SettingsStoreTest, TwoStoresOnOneFileKeepEachOthersEntries)
{
    WriteIni("[Searches]\nCount=3\nSearch1=old\nSearch2=Shared\nSearch3=dropped\n");
    const SettingsStore first(IniPath());
    const SettingsStore second(IniPath());
    SettingsRecord one;
    SettingsRecord two;
    // Both read the same three entries before either saves. What a store finds in the file beyond
    // these at its next save was added by someone else.
    first.Read(one);
    second.Read(two);
    one.searches = {"mine", "shared", "old"};
    two.searches = {"theirs", "old", "Shared", "dropped"};
    ASSERT_TRUE(second.Write(two));
    ASSERT_TRUE(first.Write(one));
    // "theirs" is new to the first store and is taken in, ahead of "old". "dropped" was known to
    // it and left out, so it stays away although the second store has just saved it. "Shared" and
    // "shared" count as one entry, in the saving store's spelling.
    EXPECT_EQ(ReadBack().searches, (QStringList{"mine", "shared", "theirs", "old"}));
    // A save after its own keeps what it wrote, nothing more.
    one.searches = {"mine"};
    // The save before made "theirs" a known entry, so leaving it out now removes it.
    ASSERT_TRUE(first.Write(one));
    EXPECT_EQ(ReadBack().searches, QStringList{"mine"});
}

// Windows closed at the same moment: each save reads what the one before wrote.
TEST_F(SettingsStoreTest, ProcessesSavingAtOnceLoseNoEntry)
{
    // Keep this below 11 and the list limit of 20 in mind when raising it: "entry 10" sorts before
    // "entry 2", which would break the comparison at the end, and entries past the limit are not
    // stored.
    constexpr int kProcesses = 8;
    const QString go = dir.filePath("go");
    std::vector<std::unique_ptr<QProcess>> writers;
    QStringList expected;
    for (int i = 0; i < kProcesses; ++i) {
        const QString entry = QStringLiteral("entry %1").arg(i);
        expected.append(entry);
        writers.push_back(std::make_unique<QProcess>());
        // Each writer is given the settings file, the name of the file to wait for and the entry
        // it is to add.
        writers.back()->start(SETTINGS_WRITER_PATH, {IniPath(), go, entry});
    }
    // Output from a writer means it has read the file. Once all have, each holds the same old
    // state, and a save that did not read again would lose the others' entries.
    for (const auto& writer : writers)
        ASSERT_TRUE(writer->waitForReadyRead(10000)) << "a writer did not read the file";
    // Creating the empty file is the signal to save; the temporary object closes it at once.
    QFile(go).open(QIODevice::WriteOnly);
    for (const auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(20000));
        EXPECT_EQ(writer->exitCode(), 0);
    }
    QStringList stored = ReadBack().searches;
    // Which process saves first is open, so the entries are compared in sorted order.
    stored.sort();
    EXPECT_EQ(stored, expected);
}

// The number is read as it stands and brought to 0 or 1 when written: the 2 for LineNum and the 5
// for Header both end up as 1.
TEST_F(SettingsStoreTest, LineNumbersTwoReadsAsOnAndIsWrittenAsOne)
{
    WriteIni("[Settings]\nLineNum=2\nHeader=5\n");
    const SettingsRecord record = ReadBack();
    EXPECT_EQ(record.settings.Int("LineNum"), 2);
    store.Write(record);
    EXPECT_TRUE(IniText().contains("LineNum=1\n"));
    EXPECT_TRUE(IniText().contains("Header=1\n"));
}

// The configuration page accepts 0 to 16; a hand-edited value beyond would make every tab of a
// loaded file a run of spaces too long to hold.
TEST_F(SettingsStoreTest, ATabSizeOutOfRangeReadsAsTheDefault)
{
    // Covers both ends of the range and the first value beyond each. The 0 is a valid setting and
    // must not be taken for a missing one.
    const struct {
        const char* stored;
        int read;
    } cases[] = {{"16", 16}, {"0", 0}, {"17", 2}, {"-1", 2}, {"1000000000", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIni(QByteArray("[Settings]\nTabSize=") + c.stored + "\n");
        EXPECT_EQ(ReadBack().settings.Int("TabSize"), c.read);
    }
}

TEST_F(SettingsStoreTest, AThreadCountOutOfRangeReadsAsOnePerCore)
{
    // 1 and 1024 are the ends of the range for a fixed count. Anything outside, or no number at
    // all, gives 0, the value that stands for one thread per core.
    const struct {
        const char* stored;
        int read;
    } cases[] = {{"1025", 0}, {"1", 1}, {"1024", 1024}, {"-1", 0}, {"many", 0}};
    // Neighbours differ in length: the settings reader may take a file of the same size and
    // time as the one it read last for unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIni(QByteArray("[Settings]\nThreads=") + c.stored + "\n");
        EXPECT_EQ(ReadBack().settings.Int("Threads"), c.read);
    }
}

TEST_F(SettingsStoreTest, ALongestLineOutOfRangeReadsAsTheDefault)
{
    // 0 is a valid choice here and is kept, while a negative number and a word give the default
    // 3681.
    const struct {
        const char* stored;
        int read;
    } cases[] = {{"-1", 3681}, {"0", 0}, {"50000000", 50000000}, {"none", 3681}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIni(QByteArray("[Settings]\nLongestLine=") + c.stored + "\n");
        EXPECT_EQ(ReadBack().settings.Int("LongestLine"), c.read);
    }
}

// A text the configuration page would refuse reads as the setting's default, and so does the
// editor command that earlier versions stored as theirs.
TEST_F(SettingsStoreTest, ATextThePageWouldRefuseReadsAsTheDefault)
{
    // editor and skip are the values expected after the read; an empty one is that setting's
    // default.
    const struct {
        const char* name;
        QByteArray line;
        std::string editor;
        std::string skip;
    } cases[] = {
        {"editor_open_quote", "EditorCommand=gvim '%f", "", ""},
        {"editor_too_long", "EditorCommand=" + QByteArray(1024, 'e'), "", ""},
        {"editor_former_default", "EditorCommand=xdg-open %f", "", ""},
        {"editor_taken", "EditorCommand=kate %f", "kate %f", ""},
        {"skip_too_long", "SkipFolders=" + QByteArray(512, 's'), "", ""},
        {"skip_taken", "SkipFolders=.git;build*", "", ".git;build*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row stores one of the two settings, so the other must read as its default. This
        // also shows that a refused text does not disturb its neighbour.
        WriteIni("[Settings]\n" + c.line + "\n");
        const SettingsRecord record = ReadBack();
        EXPECT_EQ(record.settings.Bytes("EditorCommand"), c.editor);
        EXPECT_EQ(record.settings.Bytes("SkipFolders"), c.skip);
    }
}

TEST_F(SettingsStoreTest, LeftMarginIsStoredWithSixDecimals)
{
    SettingsRecord record;
    // 0.5 has an exact binary form, so the value read back can be compared for equality.
    record.settings.SetNumber("LMargin", 0.5f);
    store.Write(record);
    EXPECT_TRUE(IniText().contains("LMargin=0.500000\n"));
    EXPECT_EQ(ReadBack().settings.Number("LMargin"), 0.5f);
}

TEST_F(SettingsStoreTest, LeftMarginIsReadAsItsLeadingNumber)
{
    // Leading blanks and a plus sign are passed over and reading stops at the first character that
    // fits no number, so "  1.5cm" gives 1.5. A text with no number in front gives 0.
    const struct {
        const char* text;
        float margin;
    } cases[] = {{"0.75", 0.75f}, {"  1.5cm", 1.5f}, {"+2", 2.0f}, {"abc", 0.0f}, {"", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteIni(QByteArray("[Settings]\nLMargin=") + c.text + "\n");
        EXPECT_EQ(ReadBack().settings.Number("LMargin"), c.margin);
    }
}

TEST_F(SettingsStoreTest, AMinimisedWindowKeepsTheStoredPosition)
{
    SettingsRecord record;
    app::StoreWindow(record.settings, {10, 20, 810, 620});
    store.Write(record);
    // These numbers must never reach the file: with windowMinimised set, a save leaves the
    // window's keys as the first save wrote them.
    app::StoreWindow(record.settings, {0, 0, 100, 100});
    record.windowMinimised = true;
    store.Write(record);
    EXPECT_EQ(app::StoredWindow(ReadBack().settings), (app::WindowRect{10, 20, 810, 620}));
    EXPECT_TRUE(ReadBack().windowStored);
}

TEST_F(SettingsStoreTest, EverythingElseRoundTrips)
{
    // The values differ from the defaults that FirstRunGivesTheDefaults lists, so a field that is
    // not saved or not read shows up as its default. Give a setting added here a value other than
    // its default as well.
    SettingsRecord record;
    record.settings.SetInt("Recurse", false);
    record.settings.SetInt("Case", true);
    record.settings.SetInt("WholeWord", true);
    app::StoreFont(record.settings, {-14, 3, 0, 0, 400, 1, 1, 1, 0, 3, 2, 5, 49, "DejaVu Sans Mono"});
    app::StorePanes(record.settings, {300, 210, 40, 150, 160});
    record.settings.SetInt("TabSize", 4);
    record.settings.SetInt("LineWrapCol", 80);
    record.settings.SetInt("LineNum", 0);
    record.settings.SetInt("Header", 0);
    record.settings.SetInt("Autoload", 1);
    record.settings.SetInt("Threads", 3);
    record.settings.SetInt("LongestLine", 0);
    // Holds separators, quotes and a name beyond ASCII, which the file must neither split nor
    // unquote.
    record.settings.SetBytes("SkipFolders", ".git;node_modules;\"a;b\";build*;caf\xc3\xa9");
    record.settings.SetBytes("EditorCommand", "kate --line %l \"%f\"");
    record.settings.SetInt("ShowOptions", false);
    record.settings.SetBytes("LastFile", "/tmp/some file.txt");
    record.settings.SetBytes("CurrentPath", "/tmp/");
    store.Write(record);

    const SettingsRecord back = ReadBack();
    EXPECT_FALSE(back.settings.IsOn("Recurse"));
    EXPECT_TRUE(back.settings.IsOn("Case"));
    EXPECT_TRUE(back.settings.IsOn("WholeWord"));
    // Both sides go through StoredFont, so the comparison is between two fonts read by the same
    // rules.
    EXPECT_EQ(app::StoredFont(back.settings), app::StoredFont(record.settings));
    EXPECT_EQ(app::StoredPanes(back.settings), app::StoredPanes(record.settings));
    EXPECT_EQ(back.settings.Int("TabSize"), 4);
    EXPECT_EQ(back.settings.Int("LineWrapCol"), 80);
    EXPECT_EQ(back.settings.Int("LineNum"), 0);
    EXPECT_EQ(back.settings.Int("Header"), 0);
    EXPECT_EQ(back.settings.Int("Autoload"), 1);
    EXPECT_EQ(back.settings.Int("Threads"), 3);
    EXPECT_TRUE(IniText().contains("Threads=3\n"));
    EXPECT_EQ(back.settings.Int("LongestLine"), 0);
    EXPECT_TRUE(IniText().contains("LongestLine=0\n"));
    EXPECT_EQ(back.settings.Bytes("SkipFolders"), record.settings.Bytes("SkipFolders"));
    EXPECT_EQ(back.settings.Bytes("EditorCommand"), record.settings.Bytes("EditorCommand"));
    EXPECT_FALSE(back.settings.IsOn("ShowOptions"));
    EXPECT_EQ(back.settings.Bytes("LastFile"), record.settings.Bytes("LastFile"));
    // Looks the path up in the file itself, past the store's own reading.
    EXPECT_EQ(QSettings(IniPath(), app::ProfileFormat::Format()).value("Settings/CurrentPath"), "/tmp/");
}

TEST_F(SettingsStoreTest, FontByteFieldsKeepTheirLowBitsAndTheFaceNameIsCut)
{
    // 257 is 256 + 1 and 290 is 256 + 34, so the low eight bits leave 1 and 34. The face name is
    // cut from 40 to 31 characters.
    WriteIni("[Font]\nItalic=257\nPitchAndFamily=290\nFaceName=" + QByteArray(40, 'F') + "\n");
    const app::LogFont font = app::StoredFont(ReadBack().settings);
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
    record.settings.SetBytes("LastFile", "/a/file");
    record.settings.SetBytes("CurrentPath", "/a/");
    // Not part of the search data, so it has to outlive the reset.
    record.settings.SetInt("TabSize", 6);
    store.Write(record);
    store.ResetSearchData();

    const SettingsRecord back = ReadBack();
    EXPECT_TRUE(back.paths.isEmpty());
    EXPECT_TRUE(back.extensions.isEmpty());
    EXPECT_TRUE(back.searches.isEmpty());
    EXPECT_TRUE(back.settings.Bytes("LastFile").empty());
    EXPECT_EQ(back.settings.Int("TabSize"), 6);
    QSettings raw(IniPath(), app::ProfileFormat::Format());
    // The entry itself stays in the file; the list reads as empty because its count no longer
    // covers it.
    EXPECT_EQ(raw.value("Paths/Path1").toString(), "/a");
    EXPECT_EQ(raw.value("Settings/CurrentPath").toString(), "");
}

TEST_F(SettingsStoreTest, TheMarkerBesideTheProgramDisablesDelete)
{
    // The temporary folder plays the program's folder as well as the place of the settings file.
    store.SetProgramDirectory(dir.path().toStdString());
    EXPECT_TRUE(store.IsDeleteAllowed());
    EXPECT_EQ(ReadBack().deleteAllowed, 1);
    // The file stays empty: that it exists is what counts, not what it holds.
    QFile marker(dir.filePath("nokill"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // The same store allowed deleting a moment ago, so the marker is looked for at each call and
    // not remembered.
    EXPECT_FALSE(store.IsDeleteAllowed());
    EXPECT_EQ(ReadBack().deleteAllowed, 0);
}

} // namespace
