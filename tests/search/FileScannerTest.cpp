#include "platform/ByteScan.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "search/FileScanner.h"
#include "search/Matcher.h"
#include "search/Matching.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::CodePage;
using search::FileScanner;
using testsupport::TempDir;

// A text of the given length that the filler cannot hold: "#" or "<nnn...>".
std::string Marker(std::size_t length)
{
    // Length 10 gives `<`, eight times `n` and `>`. The length must be at least 1, since for 0 the
    // subtraction would wrap around.
    return length == 1 ? std::string("#") : "<" + std::string(length - 2, 'n') + ">";
}

// As a position it means that the text is not placed in the file.
constexpr std::size_t kNowhere = std::string::npos;

// The result has exactly `size` bytes only if the text fits: `at` plus its length must not exceed
// `size`, or the replacement makes the file longer.
std::string Filler(std::size_t size, std::size_t at, const std::string& text)
{
    std::string bytes(size, 'x');
    if (at != kNowhere)
        bytes.replace(at, text.size(), text);
    return bytes;
}

struct EdgeCase {
    const char* name;
    std::size_t fileSize;
    std::size_t at;
    std::size_t textLength;
    bool found;
};

void PrintTo(const EdgeCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(WindowEdges, SeesEveryTextUpTo100Bytes)
{
    const EdgeCase& c = GetParam();
    TempDir dir;
    const std::string text = Marker(c.textLength);
    const std::string path = dir.Write("f", Filler(c.fileSize, c.at, text));
    FileScanner scanner;
    // The two flags are match case and whole words, so the marker is looked for exactly as
    // written.
    EXPECT_EQ(scanner.SearchFile(path, text, true, false), c.found);
}

// A full window holds 29,999 bytes and the next starts at 29,900. A text of 100 bytes at 29,899
// ends on the last byte of the first window, and one at 29,900 opens the second. With 101 bytes
// from 29,899 to 29,999 neither window holds the whole text, which marks the limit of the overlap.
INSTANTIATE_TEST_SUITE_P(
    Files, WindowEdges,
    testing::Values(
        EdgeCase{"one_byte_file", 1, 0, 1, true},
        EdgeCase{"size_29999_ends_on_last_byte", 29'999, 29'899, 100, true},
        EdgeCase{"size_30000_last_byte", 30'000, 29'999, 1, true},
        EdgeCase{"size_30001_tail", 30'001, 29'999, 2, true},
        EdgeCase{"last_100_of_first_window", 90'000, 29'899, 100, true},
        EdgeCase{"first_100_of_second_window", 90'000, 29'900, 100, true},
        EdgeCase{"across_byte_29999", 90'000, 29'950, 100, true},
        EdgeCase{"across_second_edge", 90'000, 59'850, 100, true},
        EdgeCase{"last_byte_of_a_long_file", 90'000, 89'999, 1, true},
        EdgeCase{"101_bytes_across_the_edge_are_missed", 90'000, 29'899, 101, false}),
    testsupport::CaseName());

// One expectation through both paths: for texts whose matches are short, the windowed scan of a
// file answers as the rules applied to the whole file at once.
TEST(FileScanner, AgreesWithTheWholeBufferReference)
{
    std::string content(100'000, 'x');
    // The first two texts lie in the overlap of neighbouring windows and the third near the end of
    // the file. Together they hold a tab, a line break, double spaces and a NUL.
    content.replace(29'950, 15, "Near\tthe\r\nEdge");
    content.replace(59'890, 8, "abc  def");
    content.replace(99'990, 8, std::string("tail\0end", 8));
    const char* texts[] = {"near the", "NEAR THE", "the  edge", "near[5]edge", "abc[2]def",
                           "abc[1]def", "tail end", "x", "xx near", "[2]edge", "end",
                           "abc[3]xyz", "edge"};
    TempDir dir;
    FileScanner scanner;
    // The sizes surround the first window edge and include an empty file. The shorter ones cut off
    // the later texts, so the same search text is expected in some files and not in others.
    for (std::size_t size : {0u, 1u, 29'999u, 30'000u, 30'001u, 60'000u, 100'000u}) {
        const std::string bytes = content.substr(0, size);
        const std::string path = dir.Write("f", bytes);
        for (const char* text : texts) {
            for (bool matchCase : {true, false}) {
                // A fresh copy for each pass, because the steps below rewrite it in place and
                // `bytes` must stay equal to the file.
                std::string whole = bytes;
                platform::ControlBytesToSpaces(whole.data(), whole.size());
                if (!matchCase)
                    platform::UpperCaseInPlace(whole.data(), whole.size());
                // The expected answer is computed, not listed, so this test shows only that both
                // paths agree; the tables fix what is right.
                const bool expected = search::MatchTextUnit(
                    whole, search::MakeSearchPattern(text, matchCase, false));
                SCOPED_TRACE(std::string(text) + " in " + std::to_string(size) + " bytes"
                             + (matchCase ? ", case" : ""));
                EXPECT_EQ(scanner.SearchFile(path, text, matchCase, false), expected);
            }
        }
    }
}

struct ContentCase {
    const char* name;
    CodePage page;
    std::string bytes;
    std::string text;
    bool matchCase;
    bool wholeWords;
    bool found;
};

void PrintTo(const ContentCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileContent : public testing::TestWithParam<ContentCase> {
protected:
    // The page chosen by a case would otherwise stay selected for the tests that follow.
    void TearDown() override { platform::SelectCodePage(CodePage::Utf8); }
};

TEST_P(FileContent, ReadsControlBytesAsSpacesAndFolds)
{
    const ContentCase& c = GetParam();
    platform::SelectCodePage(c.page);
    TempDir dir;
    const std::string path = dir.Write("f", c.bytes);
    FileScanner scanner;
    EXPECT_EQ(scanner.SearchFile(path, c.text, c.matchCase, c.wholeWords), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileContent,
    testing::Values(
        ContentCase{"tab_is_space", CodePage::Utf8, "a\tb", "a b", true, false, true},
        ContentCase{"lone_cr_is_space", CodePage::Utf8, "a\rb", "a b", true, false, true},
        ContentCase{"lone_lf_is_space", CodePage::Utf8, "a\nb", "a b", true, false, true},
        ContentCase{"crlf_is_two_spaces", CodePage::Utf8, "a\r\nb", "a b", true, false, false},
        ContentCase{"crlf_two_spaces_found", CodePage::Utf8, "a\r\nb", "a  b", true, false,
                    true},
        ContentCase{"nul_is_space", CodePage::Utf8, std::string("a\0b", 3), "a b", true, false,
                    true},
        ContentCase{"high_bytes_stay", CodePage::Utf8, "\x85\xa0", " ", true, false, false},
        ContentCase{"line_ends_bound_words", CodePage::Utf8, "one\r\nfoo\nbar", "foo", true,
                    true, true},
        ContentCase{"distance_to_last_byte", CodePage::Utf8, "xx abc  def", "abc[2]def", true,
                    false, true},
        ContentCase{"utf8_ignores_case_of_ascii", CodePage::Utf8, "Hello World", "hello world",
                    false, false, true},
        ContentCase{"utf8_folds_accents", CodePage::Utf8, "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89",
                    false, false, true},
        // A file of no UTF-8 is read in the default legacy encoding, Windows-1252.
        ContentCase{"utf8_finds_in_a_latin1_file", CodePage::Utf8, "\xe9t\xe9", "\xc3\x89T\xc3\x89",
                    false, false, true},
        ContentCase{"cp1252_folds_accents", CodePage::Windows1252, "\xe9t\xe9", "\xc9T\xc9",
                    false, false, true},
        ContentCase{"cp1252_match_case_keeps_them", CodePage::Windows1252, "\xe9t\xe9",
                    "\xc9T\xc9", true, false, false}),
    testsupport::CaseName());

// A file of a walk, opened by its name in its listed folder, is read without asking its size
// first: a first read shorter than a window is the whole file, a full one is followed by the
// file's size. The text ends each file, and a text past the end of the others is not found.
TEST(FileScanner, FilesOfAListingAreReadWholeAroundTheFirstWindow)
{
    const std::size_t window = FileScanner::kWindowLength;
    const std::string text = Marker(10);
    TempDir dir;
    const std::size_t sizes[] = {10, 11, window - 1, window, window + 1, 2 * window + 7};
    for (const std::size_t size : sizes)
        dir.Write("f" + std::to_string(size), Filler(size, size - text.size(), text));
    dir.Write("empty", "");
    platform::DirectoryListing listing;
    ASSERT_TRUE(listing.Read(dir.Path(), true, false));
    FileScanner scanner;
    const search::Matcher matcher = search::Matcher::Plain(text, true, false);
    const search::Matcher beyond = search::Matcher::Plain(text + "x", true, false);
    for (std::size_t entry = 0; entry < listing.Count(); ++entry) {
        const std::string name(listing.Name(entry));
        EXPECT_EQ(scanner.SearchFile(listing, entry, matcher), name != "empty") << name;
        EXPECT_FALSE(scanner.SearchFile(listing, entry, beyond)) << name;
    }
}

TEST(FileScanner, NothingToReadNeverMatches)
{
    TempDir dir;
    FileScanner scanner;
    EXPECT_FALSE(scanner.SearchFile(dir.Join("missing"), "a", true, false));
    // An empty file does not match even an empty text.
    EXPECT_FALSE(scanner.SearchFile(dir.Write("empty", ""), "", true, false));
    EXPECT_FALSE(scanner.SearchFile(dir.Path(), "a", true, false));
    // A FIFO is never opened for reading: nobody writes to it, so a read would wait forever.
    const std::string fifo = dir.Join("fifo");
    // If the scanner did open the FIFO, this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(scanner.SearchFile(fifo, "a", true, false));
}

TEST(FileScanner, UnreadableFileDoesNotMatch)
{
    // Permission bits do not stop root, so the file would be read and the expectation could not
    // hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const std::string path = dir.Write("locked", "abc");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    FileScanner scanner;
    EXPECT_FALSE(scanner.SearchFile(path, "abc", true, false));
}

// What happens to the file once its first window has been scanned.
enum class Change { None, TruncateTo10, TruncateTo40000, Remove, Append };

struct ChangeCase {
    const char* name;
    std::size_t at;
    Change change;
    bool found;
    // The number of pump calls expected, which shows where the scan stopped and not only what it
    // answered.
    int windows;
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileChangedWhileScanned : public testing::TestWithParam<ChangeCase> {};

// The pump runs after every window: the file is changed there, between two windows.
TEST_P(FileChangedWhileScanned, ReadsWhatIsThere)
{
    const ChangeCase& c = GetParam();
    TempDir dir;
    const std::string text = Marker(10);
    const std::string path = dir.Write("f", Filler(100'000, c.at, text));
    int windows = 0;
    FileScanner scanner([&] {
        // The counter goes up on each call, but only the first call gets past this line, so the
        // file changes once.
        if (windows++ != 0)
            return;
        switch (c.change) {
        case Change::None:
            break;
        case Change::TruncateTo10:
            // The second window would start at 29,900, far past the new end. Nothing is left to
            // read, so the scan ends without another pump call.
            std::filesystem::resize_file(path, 10);
            break;
        case Change::TruncateTo40000:
            // The second window now ends early, at byte 39,999, and still holds the ten bytes at
            // 35,000.
            std::filesystem::resize_file(path, 40'000);
            break;
        case Change::Remove:
            // On POSIX systems an open file stays readable after its name is gone, so the scan
            // goes on to the third window.
            std::filesystem::remove(path);
            break;
        case Change::Append:
            // The temporary stream is closed at the end of this statement, so the bytes are in the
            // file before the next window is read.
            std::ofstream(path, std::ios::binary | std::ios::app) << text;
            break;
        }
    });
    EXPECT_EQ(scanner.SearchFile(path, text, true, false), c.found);
    EXPECT_EQ(windows, c.windows);
}

// The windows of a 100,000-byte file start at 0, 29,900, 59,800 and 89,700, so a text at 70,000 is
// found in the third and a full scan takes four. The appended text starts at 100,000, within reach
// of the fourth window; only the size taken at opening keeps it out.
INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangedWhileScanned,
    testing::Values(
        ChangeCase{"first_window_match_ends_the_scan", 0, Change::None, true, 1},
        ChangeCase{"text_in_the_last_window", 100'000 - 10, Change::None, true, 4},
        ChangeCase{"truncated_below_the_text", 70'000, Change::TruncateTo10, false, 1},
        ChangeCase{"truncated_inside_the_second_window", 35'000, Change::TruncateTo40000, true,
                   2},
        ChangeCase{"removed_but_still_open", 70'000, Change::Remove, true, 3},
        ChangeCase{"grown_after_open_is_read_to_its_old_size", kNowhere, Change::Append, false, 4}),
    testsupport::CaseName());

} // namespace
